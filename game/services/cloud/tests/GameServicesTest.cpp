/*
 * Runs the start-up of GameServices in a test world against loopback servers or local files and
 * judges it by its log lines and the settings it leaves behind. A test first fills
 * ServicesSettings::Current(), then creates a Run, which brings up the services and steps frames
 * until an expected line appears. The settings are shared by the whole process, so the fixture
 * puts them into a known state before each test. Fetched values take effect one run later, which
 * is why several tests start the game twice on the same platform.
 */
#include "game/services/cloud/GameServices.h"
#include "game/services/analytics/AnalyticManager.h"
#include "game/services/analytics/LocalAnalyticsService.h"
#include "game/services/analytics/tests/ServicesTestSupport.h"
#include "game/services/cloud/AppOpenAdSettings.h"
#include "game/services/cloud/ServicesSettings.h"

#include "engine/net/tests/LoopbackHttpServer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <mutex>
#include <sstream>

namespace game {
namespace {

using namespace std::chrono_literals;
using engine::net::testing::LoopbackHttpServer;
using engine::net::testing::LoopbackRequest;
using engine::net::testing::LoopbackResponse;

// Serves one remote configuration document (or an error status) and counts the fetches.
class ConfigServer {
public:
    // The handler reads the other members through `this`. `server` is declared last, so it is
    // built after them and destroyed before them.
    ConfigServer(int status_, std::string body_, std::vector<std::string> headers_ = {})
        : status(status_), body(std::move(body_)), headers(std::move(headers_)),
          server([this](const LoopbackRequest&) {
              ++fetches;
              return LoopbackResponse{status, body, headers};
          }) {}
    std::string Url() const { return server.Url("/remote-config.json"); }

    // Atomic, so that the handler may count on another thread than the one the test reads from.
    std::atomic<int> fetches{0};

private:
    int status;
    std::string body;
    std::vector<std::string> headers;
    LoopbackHttpServer server;
};

// Yields an address where this server no longer listens: the URL is taken while the server is up,
// and the server is destroyed on return. Connecting to it is expected to fail.
std::string ClosedAddress() {
    LoopbackHttpServer closed([](const LoopbackRequest&) { return LoopbackResponse{}; });
    return closed.Url("/remote-config.json");
}

class GameServicesTest : public ::testing::Test {
protected:
    // The tier count of 3 differs on purpose from the registered default of 4. A test can thus
    // tell the three outcomes apart: 3 means the settings were never read, 4 that the default was
    // stored, and anything else that a served value arrived. The short retry times keep a failed
    // post from holding up a test: 5 ms, then 10, then at most 20.
    GameServicesTest() {
        AppOpenAdSettings::ConfigOpenApp = true;
        AppOpenAdSettings::ConfigResumeApp = true;
        AppOpenAdSettings::WaterfallTierCount = 3;
        AppOpenAdSettings::TestFillAOA = false;
        AppOpenAdSettings::TryGetAOATime = -1;
        ServicesSettings::Current() = {};
        ServicesSettings::Current().analytics.retryInitialSeconds = 0.005;
        ServicesSettings::Current().analytics.retryMaxSeconds = 0.02;
    }
    // Resets the shared settings so that addresses of servers that are gone do not reach the next
    // test.
    ~GameServicesTest() override { ServicesSettings::Current() = {}; }

    // One start of the game with the cloud services: runs frames until `line` is logged.
    struct Run {
        // The log capture and the world are members, so both exist before the services are
        // requested here. `finished` stays false when the line never came; tests assert it before
        // looking at anything else.
        explicit Run(const std::string& line) {
            services = Singleton<GameServices>::Instance();
            finished = game.RunUntil([&] { return log.Contains(line); });
        }
        engine::LogCapture log; // first, so it sees everything and outlives the world
        testing::GameRun game;
        GameServices* services = nullptr;
        bool finished = false;
    };

    // Belongs to the fixture rather than to a Run, so what one run leaves on the platform is there
    // for the next run of the same test.
    testing::TestPlatform platform;
};

// Follows one value through both runs: the tier count goes from 3 (fixture) to 4 (default, first
// run) to 6 (served, second run). The inner blocks end the first game before the second starts.
TEST_F(GameServicesTest, ServedValuesApplyFromTheSecondRunAfterAFetch) {
    ConfigServer server(200, R"({"LevelEngageTrack":7,"WaterfallTierCount":6,"min_value_revenue":0.5,)"
                             R"("AppOpenAds":false,"Unknown":"kept aside"})");
    ServicesSettings::Current().remoteConfig.url = server.Url();
    {
        // The line contains an exact time, so it can only match with the clock of the test set-up,
        // not with the real one.
        Run first("Remote data loaded and ready (last fetch time 2026-06-15T12:00:00Z).");
        ASSERT_TRUE(first.finished);
        EXPECT_TRUE(first.log.Contains("Fetch completed successfully!"));
        // The first read sees the registered defaults, not the served values.
        EXPECT_EQ(Singleton<AnalyticManager>::Instance()->LevelEngageTrack, 5);
        EXPECT_EQ(AppOpenAdSettings::WaterfallTierCount, 4);
        EXPECT_FLOAT_EQ(first.game.manager->min_value_revenue, 0.1f);
        EXPECT_TRUE(AppOpenAdSettings::ConfigOpenApp);
        EXPECT_TRUE(first.log.Contains("WaterfallTierCount 4"));
        EXPECT_TRUE(first.log.Contains("ImpdauRewardTrack 1.5"));
        EXPECT_TRUE(first.services->CloudInited());
    }
    {
        Run second("Remote data loaded and ready");
        ASSERT_TRUE(second.finished);
        EXPECT_EQ(Singleton<AnalyticManager>::Instance()->LevelEngageTrack, 7);
        EXPECT_EQ(AppOpenAdSettings::WaterfallTierCount, 6);
        EXPECT_FLOAT_EQ(second.game.manager->min_value_revenue, 0.5f);
        EXPECT_FALSE(AppOpenAdSettings::ConfigOpenApp);
        EXPECT_TRUE(second.log.Contains("LevelEngageTrack 7"));
        EXPECT_TRUE(second.log.Contains("min_value_revenue 0.5"));
        // The keys are read in their order.
        std::vector<std::string> order;
        // Settings are logged as "<key> <value>", so the text before the first space is the key.
        // Other lines give words that match no key and are skipped by the search.
        for (const auto& line : second.log.Lines()) {
            order.push_back(line.text.substr(0, line.text.find(' ')));
        }
        const std::vector<std::string> keys = {
            "AppOpenAds",        "AppResumeAds",       "config_max_day_send_revenue",
            "min_value_revenue", "WaterfallTierCount", "TestFillAOA",
            "TryGetAOATime",     "LevelEngageTrack",   "ImpdauInterTrack",
            "ImpdauRewardTrack"};
        // Each search starts where the previous key was found, so a key that was read too early is
        // not found. Once one is missing, `at` stays at the end and the keys after it fail as
        // well.
        auto at = order.begin();
        for (const std::string& key : keys) {
            at = std::find(at, order.end(), key);
            EXPECT_NE(at, order.end()) << key << " read in order";
        }
    }
    // An exact count: it also catches a run that fetches twice or one that skips its fetch.
    EXPECT_EQ(server.fetches, 2) << "one fetch per run";
}

// Fetches that fail: the settings keep their values from creation and nothing is activated.
struct FailureCase {
    const char* name;
    // Returns the address to fetch from. A case that needs a server puts it into the given
    // pointer, so that it stays up after the function returns; the others leave it null.
    std::function<std::string(std::unique_ptr<ConfigServer>&)> address;
    const char* statusLine;
    const char* why; // the one line that says why, in part
};

class GameServicesFetchFailure : public GameServicesTest,
                                 public ::testing::WithParamInterface<FailureCase> {};

// The server pointer is declared before the Run, so the server is still there while the game shuts
// down. The Run waits for the status line of the case, and the checks after it are the same for
// all cases.
TEST_P(GameServicesFetchFailure, KeepsTheValuesFromCreation) {
    std::unique_ptr<ConfigServer> server;
    ServicesSettings::Current().remoteConfig.url = GetParam().address(server);
    ServicesSettings::Current().remoteConfig.timeoutSeconds = 1;
    Run run(GetParam().statusLine);
    ASSERT_TRUE(run.finished) << "no line: " << GetParam().statusLine;
    EXPECT_TRUE(run.log.Contains("Fetch encountered an error."));
    EXPECT_FALSE(run.log.Contains("Fetch completed successfully!"));
    // Counted rather than just searched for, so that a reason logged twice fails the test.
    int whyLines = 0;
    for (const auto& line : run.log.Lines()) {
        whyLines += line.text.starts_with("[RemoteConfig] fetch failed: ") ? 1 : 0;
    }
    EXPECT_EQ(whyLines, 1);
    EXPECT_TRUE(run.log.Contains(std::string("[RemoteConfig] fetch failed: ") + GetParam().why))
        << GetParam().why;
    EXPECT_EQ(AppOpenAdSettings::WaterfallTierCount, 3) << "never read";
    // Nothing may be stored by a failed fetch, or the next run would pick it up as its values.
    EXPECT_FALSE(engine::Platform::Get().Prefs().HasKey(RemoteConfig::PrefsKey));
    EXPECT_TRUE(run.services->CloudInited()) << "analytics still works";
}

INSTANTIATE_TEST_SUITE_P(
    Fetches, GameServicesFetchFailure,
    ::testing::Values(
        FailureCase{"ServerDown", [](auto&) { return ClosedAddress(); }, "Fetch failed for unknown reason",
                    ""},
        FailureCase{"ServerError",
                    [](auto& s) {
                        s = std::make_unique<ConfigServer>(500, "{}");
                        return s->Url();
                    },
                    "Fetch failed for unknown reason", "status 500"},
        FailureCase{"NotAnObject",
                    [](auto& s) {
                        // Valid JSON with a good status is still a failure when the top level is
                        // an array.
                        s = std::make_unique<ConfigServer>(200, "[1,2]");
                        return s->Url();
                    },
                    "Fetch failed for unknown reason",
                    "the remote configuration document is not a JSON object"},
        FailureCase{"Throttled",
                    [](auto& s) {
                        // The wait is in seconds: 120 after the test's 12:00:00 gives the 12:02:00
                        // in the expected line.
                        s = std::make_unique<ConfigServer>(429, "",
                                                           std::vector<std::string>{"Retry-After: 120"});
                        return s->Url();
                    },
                    "Fetch throttled until 2026-06-15T12:02:00Z", "the service asks to wait (status 429)"},
        FailureCase{"MissingFile",
                    [](auto&) { return std::string("file:///nonexistent/lanefire/remote.json"); },
                    "Fetch failed for unknown reason", ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(GameServicesTest, NoAddressIsOneLineAndNoFetch) {
    ServicesSettings::Current().remoteConfig.url.clear();
    Run run{std::string(GameServices::NoAddressLine)};
    ASSERT_TRUE(run.finished);
    // Runs one more second of game time (60 steps of 1/60 s) after the line, so that a late fetch
    // or a repeated message would show up below.
    for (int frame = 0; frame < 60; ++frame) {
        run.game.world->Step(1.0 / 60);
    }
    std::vector<std::string> remoteLines;
    for (const auto& line : run.log.Lines()) {
        // "etch" matches both "Fetch" and "fetch". The list must then hold exactly the one line
        // about the missing address.
        if (line.text.find("etch") != std::string::npos ||
            line.text.find("RemoteConfig") != std::string::npos) {
            remoteLines.push_back(line.text);
        }
    }
    EXPECT_EQ(remoteLines, std::vector<std::string>{std::string(GameServices::NoAddressLine)});
    EXPECT_EQ(AppOpenAdSettings::WaterfallTierCount, 3) << "never read";
    EXPECT_TRUE(run.services->CloudInited()) << "analytics still works";
}

// Needs two runs, since the document fetched in the first is only read in the second. The refusals
// are therefore looked for in the second log alone.
TEST_F(GameServicesTest, RefusesValuesOfTheWrongKindOrOutOfRangeAndKeepsTheDefault) {
    const std::filesystem::path document = platform.dir.Path() / "remote.json";
    std::ofstream(document) << R"({"LevelEngageTrack":"7","WaterfallTierCount":5000,"TryGetAOATime":-2,)"
                               R"("min_value_revenue":1e39,"AppOpenAds":1,"config_max_day_send_revenue":3.5,)"
                               R"("ImpdauInterTrack":2.5,"TestFillAOA":true})";
    ServicesSettings::Current().remoteConfig.url = "file://" + document.string();
    {
        Run first("Remote data loaded and ready");
        ASSERT_TRUE(first.finished);
    }
    Run second("Remote data loaded and ready");
    ASSERT_TRUE(second.finished);
    // Pairs each refusal with the line that shows the default being stored. The cases cover a
    // number in quotes, a whole number above its range, one below it, a fraction where a whole
    // number is needed, and 1 in place of true. 1e39 fits a double but is beyond the largest
    // float, about 3.4e38.
    const struct {
        const char* refusal;
        const char* stored;
    } refused[] = {
        {"LevelEngageTrack: \"7\" refused, expected a whole number", "LevelEngageTrack 5"},
        {"WaterfallTierCount: 5000 refused, expected a whole number from 0 to 1000; the default 4 is used",
         "WaterfallTierCount 4"},
        {"TryGetAOATime: -2 refused", "TryGetAOATime -1"},
        {"min_value_revenue: 1e+39 refused, expected a number", "min_value_revenue 0.1"},
        {"AppOpenAds: 1 refused, expected true or false", "AppOpenAds true"},
        {"config_max_day_send_revenue: 3.5 refused", "config_max_day_send_revenue 1"},
    };
    for (const auto& r : refused) {
        EXPECT_TRUE(second.log.Contains(r.refusal)) << r.refusal;
        EXPECT_TRUE(second.log.Contains(r.stored)) << r.stored;
    }
    EXPECT_EQ(Singleton<AnalyticManager>::Instance()->LevelEngageTrack, 5);
    EXPECT_EQ(AppOpenAdSettings::WaterfallTierCount, 4);
    EXPECT_EQ(AppOpenAdSettings::TryGetAOATime, -1);
    EXPECT_FLOAT_EQ(second.game.manager->min_value_revenue, 0.1f);
    // Values that fit are taken.
    EXPECT_FLOAT_EQ(Singleton<AnalyticManager>::Instance()->ImpdauInterTrack, 2.5f);
    EXPECT_TRUE(AppOpenAdSettings::TestFillAOA);
}

// The stored text is valid JSON whose "values" is an array. Start-up must report it and still get
// as far as the line about the missing address.
TEST_F(GameServicesTest, DamagedStoredValuesAreIgnoredWithAMessage) {
    engine::Platform::Get().Prefs().SetString(RemoteConfig::PrefsKey, R"({"values":[1]})");
    Run run{std::string(GameServices::NoAddressLine)};
    ASSERT_TRUE(run.finished);
    EXPECT_TRUE(run.log.Contains("prefs/RemoteConfig: \"values\" is missing or not an object"));
}

TEST_F(GameServicesTest, EventsBeforeTheCloudIsReadyReachTheCollectorInOrder) {
    std::mutex mutex;
    std::vector<std::string> received;
    // The body holds one JSON object per line. The handler may run on another thread, so the names
    // are collected under the mutex. Both the mutex and the list are declared before the server
    // and so outlive it.
    LoopbackHttpServer collector([&](const LoopbackRequest& request) {
        std::lock_guard<std::mutex> guard(mutex);
        std::istringstream in(request.body);
        for (std::string line; std::getline(in, line);) {
            received.push_back(nlohmann::json::parse(line)["name"]);
        }
        return LoopbackResponse{};
    });
    ServicesSettings::Current().analytics.collectorUrl = collector.Url("/events");
    testing::GameRun game;
    // Two events are logged before GameServices exists, one after it was requested but before the
    // cloud is up, and one after that. The collector must see all four in this order.
    AnalyticManager::LogEvent("First");
    AnalyticManager::LogPlaySong("Week1", MODE_PLAY::STORY_MODE, Difficult::HARD);
    Singleton<GameServices>::Instance();
    AnalyticManager::LogEvent("BeforeReady");
    ASSERT_TRUE(game.RunUntil([] { return Singleton<AnalyticManager>::Instance()->CloudInited(); }));
    AnalyticManager::LogEvent("AfterReady");
    auto* service = static_cast<LocalAnalyticsService*>(Singleton<AnalyticManager>::Instance()->Service());
    // Flush waits up to three seconds for the posts; without it the list could be compared before
    // the last event arrived.
    ASSERT_TRUE(service->Flush(3s));
    std::lock_guard<std::mutex> guard(mutex);
    EXPECT_EQ(received, (std::vector<std::string>{"First", "PlaySong", "BeforeReady", "AfterReady"}));
    EXPECT_TRUE(std::filesystem::exists(platform.dir.Path() / "analytics" / LocalAnalyticsService::FileName));
}

TEST_F(GameServicesTest, MissingDependenciesLeaveTheCloudDownForTheRun) {
    ConfigServer server(200, "{}");
    ServicesSettings::Current().remoteConfig.url = server.Url();
    // A plain file takes the name of the folder for analytics, so the folder cannot be created and
    // the dependency check fails. The event logged before that has nowhere to go and is counted as
    // the one dropped.
    std::ofstream(platform.dir.Path() / "analytics") << "not a folder";
    engine::LogCapture log;
    testing::GameRun game;
    AnalyticManager::LogEvent("Held");
    GameServices* services = Singleton<GameServices>::Instance();
    ASSERT_TRUE(game.RunUntil(
        [&] { return log.Contains("Could not resolve all cloud dependencies: UnavailablePermission"); }));
    EXPECT_TRUE(log.Contains("1 held events dropped"));
    // The condition is never true, so this simply runs frames for 50 ms, to give a wrongly started
    // fetch time to reach the server.
    game.RunUntil([] { return false; }, 50ms);
    EXPECT_FALSE(services->CloudInited());
    EXPECT_FALSE(services->CloudReady());
    EXPECT_EQ(server.fetches, 0);
    EXPECT_EQ(AppOpenAdSettings::WaterfallTierCount, 3);
}

TEST_F(GameServicesTest, BackgroundStopsGameTimeAndReturnRestartsIt) {
    testing::GameRun game;
    Singleton<GameServices>::Instance();
    engine::Time& time = game.world->GetTime();
    time.SetTimeScale(0.5f);
    engine::Platform::Get().Pause().Notify(true);
    EXPECT_EQ(time.TimeScale(), 0.0f);
    engine::Platform::Get().Pause().Notify(false);
    // Coming back sets the scale to 1; the 0.5 from before the pause is not restored.
    EXPECT_EQ(time.TimeScale(), 1.0f);
}

} // namespace
} // namespace game
