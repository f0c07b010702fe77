/*
 * Checks retry timing, the start-up sequence, the single-instance rule and configuration parsing.
 * The fixture puts its own factory into AdManager's shared settings, builds a world and steps it
 * frame by frame; tests then read the LocalMediation journal and the controller's counters. Those
 * settings outlive a test, so SetUp fills them and TearDown clears them. The configuration tests
 * need no world and call the parsing functions directly.
 */
#include "game/services/ads/AdManager.h"
#include "game/services/ads/AdsConfig.h"
#include "game/services/ads/LocalMediation.h"

#include "engine/base/Log.h"
#include "engine/object/GameObject.h"
#include "engine/object/World.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using namespace game;

namespace {

constexpr double frame = 1.0 / 60;

// A world with an AdManager over a LocalMediation this fixture can reach. Game time is what the
// retries count, so the world's clock at each load is what the test reads.
class AdManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // An empty path makes AdManager::Start skip the file, so unit identifiers stay empty and
        // journal details end in a space, as in "Interstitial ".
        AdManager::Settings().configFile.clear();
        AdManager::Settings().deviceId = [] { return std::string("device-7"); };
        AdManager::Settings().createMediation = [this] {
            auto made = std::make_unique<LocalMediation>();
            // The AdManager owns the service; this raw pointer is good only while that manager
            // keeps it.
            mediation = made.get();
            return made;
        };
    }
    // The factory captures this fixture, so leaving it in the static settings would let a later
    // test call into a destroyed object.
    void TearDown() override { AdManager::Settings() = {}; }

    // Flags and `before` must be in place ahead of the step, because Start copies the flags into
    // the controller and makes the first loads. On return those loads are already in the journal.
    AdManager& Create(TypeAdsFlags flags, std::function<void(LocalMediation&)> before = {}) {
        world.CreateScene("Splash", 0);
        AdManager& ads = world.CreateObject("AdManager").AddComponent<AdManager>();
        ads.TypeAdsUse = flags;
        if (before) {
            // Failures are arranged as soon as the service exists, before the first load.
            auto make = AdManager::Settings().createMediation;
            // `make` is a copy of the earlier factory; reading the setting inside the wrapper
            // would call the wrapper itself. The cast below holds because the fixture's factory
            // makes a LocalMediation.
            AdManager::Settings().createMediation = [make, before] {
                auto made = make();
                before(static_cast<LocalMediation&>(*made));
                return made;
            };
        }
        world.Step(frame);
        return ads;
    }
    // Game-time seconds of every load of `kind` within the next `seconds`.
    std::vector<double> LoadTimes(const std::string& kind, double seconds) {
        std::vector<double> times;
        // Journal position reached so far, so each entry is timed once. It starts at 0, which
        // takes in loads made during Create.
        size_t seen = 0;
        auto collect = [&] {
            const auto& journal = mediation->Journal();
            for (; seen < journal.size(); ++seen) {
                // Tests for a prefix. The added space keeps "Rewarded" from also matching
                // "RewardedInterstitial".
                if (journal[seen].operation == "Load" && journal[seen].detail.rfind(kind + " ", 0) == 0) {
                    times.push_back(world.GetTime().GameTime());
                }
            }
        };
        // Collected before any step, so loads already made get the time at which the wait begins.
        collect();
        for (int i = 0; i < static_cast<int>(seconds / frame); ++i) {
            world.Step(frame);
            collect();
        }
        return times;
    }

    engine::World world;
    LocalMediation* mediation = nullptr;
};

TEST(RetryDelay, DoublesFromTwoSecondsUpToSixtyFour) {
    // Entry 0 is the value for no failures; retries start from entry 1, since the counter is
    // raised first.
    const float expected[] = {1, 2, 4, 8, 16, 32, 64, 64, 64, 64};
    for (int attempt = 0; attempt < 10; ++attempt) {
        EXPECT_EQ(MediationController::RetryDelaySeconds(attempt), expected[attempt]) << attempt;
    }
    // Without the clamp, 2^1000 would not fit in a float.
    EXPECT_EQ(MediationController::RetryDelaySeconds(1000), 64);
}

// `kind` is both the name looked for in the journal and the suffix of the test's name; `flag` and
// `adKind` must mean the same kind.
struct RetryCase {
    const char* kind;
    TypeAdsFlags flag;
    AdKind adKind;
};

class RetryTest : public AdManagerTest, public ::testing::WithParamInterface<RetryCase> {};

TEST_P(RetryTest, FailedLoadsAreRetriedAfterGrowingDelaysUntilOneSucceeds) {
    const RetryCase& c = GetParam();
    // Eight failures take 2+4+8+16+32+64+64+64 = 254 seconds, which fits in the 300 watched.
    AdManager& ads = Create(c.flag, [&](LocalMediation& m) { m.FailLoads(c.adKind, 8); });
    const std::vector<double> times = LoadTimes(c.kind, 300);

    // Eight failures, then the ninth load succeeds and no more are made.
    const std::vector<double> gaps = {2, 4, 8, 16, 32, 64, 64, 64};
    // Nine loads make eight gaps. An assertion that stops the test is needed, as the loop indexes
    // `times` by gap.
    ASSERT_EQ(times.size(), gaps.size() + 1);
    for (size_t i = 0; i < gaps.size(); ++i) {
        // Loads are seen once per step, so a measured gap can be off by about a frame.
        EXPECT_NEAR(times[i + 1] - times[i], gaps[i], 1.5 * frame) << "after failure " << i + 1;
    }
    const MediationController& controller = *ads.Controller();
    EXPECT_EQ(c.adKind == AdKind::Interstitial ? controller.interstitialRetryAttempt
                                               : controller.rewardedRetryAttempt,
              0)
        << "a load that succeeds resets the count";
    EXPECT_TRUE(mediation->IsReady(c.adKind, "")) << "the loaded one is held (the units are not configured)";
}

TEST_P(RetryTest, RetriesCountGameTime) {
    const RetryCase& c = GetParam();
    // A count of -1 never runs out. With time running, retries would fall at 2 and 6 seconds, so
    // ten seconds of steps would show three loads instead of one.
    Create(c.flag, [&](LocalMediation& m) { m.FailLoads(c.adKind, -1); });
    world.GetTime().SetTimeScale(0); // the pause popup's time scale
    EXPECT_EQ(LoadTimes(c.kind, 10).size(), 1u) << "only the first load while time stands still";
}

// The generator names each case by its kind; GoogleTest needs such names to be unique and free of
// spaces.
INSTANTIATE_TEST_SUITE_P(
    Kinds, RetryTest,
    ::testing::Values(RetryCase{"Interstitial", TypeAdsFlags::Inter, AdKind::Interstitial},
                      RetryCase{"Rewarded", TypeAdsFlags::Reward, AdKind::Rewarded}),
    [](const ::testing::TestParamInfo<RetryCase>& info) { return std::string(info.param.kind); });

TEST_F(AdManagerTest, StartsTheServiceAndPreparesEachKindInUseWithoutShowingAny) {
    const TypeAdsFlags all = TypeAdsFlags::Inter | TypeAdsFlags::Banner | TypeAdsFlags::Reward |
                             TypeAdsFlags::Inter_Reward | TypeAdsFlags::MRec;
    Create(all);
    // The returned times are not used; the call lets time pass so that any later request would
    // land in the journal.
    LoadTimes("Interstitial", 120); // two minutes of play

    using Call = LocalMediation::Call;
    // Compares the whole journal, so an extra, missing or reordered request fails. Subscriptions
    // follow "Initialize" because they are made inside its callback.
    EXPECT_EQ(mediation->Journal(), (std::vector<Call>{{"SetUserId", ""},
                                                       {"SetSdkKey", ""},
                                                       {"Initialize", ""},
                                                       {"Subscribe", "Interstitial"},
                                                       {"Load", "Interstitial "},
                                                       {"Subscribe", "Rewarded"},
                                                       {"Load", "Rewarded "},
                                                       {"Load", "RewardedInterstitial "},
                                                       {"CreateView", "Banner "},
                                                       {"SubscribeBannerRevenue", ""},
                                                       {"CreateView", "MRec "}}))
        << "start-up, loads and hidden placements only: nothing is ever shown";
    EXPECT_EQ(mediation->UserId(), "device-7");
    // Views are kept in creation order: the banner first, then the MRec.
    ASSERT_EQ(mediation->Views().size(), 2u);
    EXPECT_EQ(mediation->Views()[0].position, AdViewPosition::BottomCenter);
    EXPECT_FLOAT_EQ(mediation->Views()[0].background.a, 0.01f);
    EXPECT_FLOAT_EQ(mediation->Views()[0].background.r + mediation->Views()[0].background.g +
                        mediation->Views()[0].background.b,
                    0);
}

TEST_F(AdManagerTest, OnlyTheKindsInUseArePrepared) {
    Create(TypeAdsFlags::Reward);
    std::vector<std::string> loads;
    for (const auto& call : mediation->Journal()) {
        // Subscriptions are left out; only requests that name an advertisement unit count here.
        if (call.operation == "Load" || call.operation == "CreateView") {
            loads.push_back(call.detail);
        }
    }
    EXPECT_EQ(loads, std::vector<std::string>{"Rewarded "});
}

TEST_F(AdManagerTest, ASecondManagerRemovesItsOwnObject) {
    AdManager& first = Create(TypeAdsFlags::Inter);
    // The factory overwrites `mediation` whenever it runs, so a second start would show as a
    // changed pointer at the end.
    LocalMediation* firstService = mediation;
    engine::GameObject& second = world.CreateObject("AdManager (copy)");
    second.AddComponent<AdManager>();
    world.Step(frame);
    EXPECT_EQ(AdManager::Instance.Get(), &first);
    EXPECT_EQ(world.FindObject("AdManager (copy)", true), nullptr);
    EXPECT_EQ(mediation, firstService) << "no second service was started";
}

TEST(AdsConfig, TheShippedFileHoldsNoValuesAndLoadsCleanly) {
    // Each field in the table must be present in the file, since a missing one is an error while
    // an empty one is not.
    const AdsConfigLoad load = LoadAdsConfig(std::string(LANEFIRE_SOURCE_DIR) + "/assets/config/ads.json");
    // The streamed message is evaluated only on failure, so front() is not called on an empty
    // list.
    EXPECT_TRUE(load.errors.empty()) << load.errors.front();
    EXPECT_EQ(load.config.sdkKey, "");
}

TEST(AdsConfig, BadValuesAreNamedByFieldAndNeverShown) {
    const std::string secretKey(85, 'Q'); // one short of a key
    // Each field takes a different path: a key that is too short, 16 characters with
    // non-hexadecimal ones, a number, a valid identifier and unchecked text. `mrecUnitId` is left
    // out to be reported missing.
    const std::string text = R"({"sdkKey": ")" + secretKey +
                             R"(", "interstitialUnitId": "00000000000000zz", "rewardedUnitId": 7,
                                 "bannerUnitId": "00000000000000C3", "rewardedInterstitialUnitId": "x"})";
    const AdsConfigLoad load = ParseAdsConfig(text, "config/ads.json");
    const std::vector<std::string> expected = {"config/ads.json: sdkKey: expected 86",
                                               "config/ads.json: interstitialUnitId: expected 16 hexadecimal",
                                               "config/ads.json: rewardedUnitId: expected a string",
                                               "config/ads.json: mrecUnitId: missing"};
    ASSERT_EQ(load.errors.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        // Only the start of each message is compared, in the table's order.
        EXPECT_EQ(load.errors[i].rfind(expected[i], 0), 0u) << load.errors[i];
        EXPECT_EQ(load.errors[i].find("QQQQ"), std::string::npos) << "the value is not in the message";
        EXPECT_EQ(load.errors[i].find("zz"), std::string::npos) << "the value is not in the message";
    }
    EXPECT_EQ(load.config.sdkKey, "");
    EXPECT_EQ(load.config.bannerUnitId, "00000000000000C3") << "good fields are kept";
    // A key of exactly 86 characters is kept even though the other fields are missing and
    // reported.
    EXPECT_EQ(ParseAdsConfig(R"({"sdkKey": ")" + std::string(86, 'k') + R"("})", "f").config.sdkKey,
              std::string(86, 'k'));
}

} // namespace
