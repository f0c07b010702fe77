/*
 * Tests the scheduler through the platform's preference store on a simulated clock, the JSON
 * reader with damaged documents, and the libnotify presenter without a session bus. The fixture
 * installs a headless platform over a temporary folder; Open builds a scheduler on that store, so
 * opening a second one stands for a restart. What a scheduler shows is recorded in the fixture's
 * Shown, which outlives the schedulers. The tests move the timeline by hand, so due times can be
 * checked to the second.
 */
#include "engine/platform_notify/NotificationScheduler.h"
#include "engine/platform_notify/LibnotifyPresenter.h"

#include "engine/base/Log.h"
#include "engine/platform/Platform.h"
#include "engine/platform/SimulatedClocks.h"
#include "engine/platform/tests/TempDir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

using namespace std::chrono_literals;
using namespace engine;
using engine::testing::TempDir;

namespace {

// Whole seconds, so fire times built from it with hours and minutes survive the millisecond
// storage unchanged and compare equal after a reload.
SystemTime Start() {
    return SystemTime(std::chrono::seconds(1'781'000'000));
}

// What the scheduler put in front of the player, with the channel it came with.
struct Shown {
    std::vector<LocalNotification> notifications;
    std::vector<std::optional<NotificationChannel>> channels;
};

// Copies each notification into a Shown owned by the test, because the scheduler owns the
// presenter and destroys it with itself. The referenced Shown must outlive the presenter.
class RecordingPresenter final : public NotificationPresenter {
public:
    explicit RecordingPresenter(Shown& shown) : shown(shown) {}
    void Show(const LocalNotification& n, const NotificationChannel* channel) override {
        shown.notifications.push_back(n);
        shown.channels.push_back(channel ? std::optional(*channel) : std::nullopt);
    }

private:
    Shown& shown;
};

// The numbers must stay in the ranges ReadChannel accepts, 0 to 5 for importance and -1 to 1 for
// lock screen visibility, or a reopened store would count as damaged.
NotificationChannel GameChannel() {
    return {"GameNotification", "Game Channel", "Generic notifications", 4, false, false, false, false, 0};
}

LocalNotification Reminder(std::string text, SystemTime fireTime) {
    return {"Lanefire", std::move(text), "icon_0", "icon_1", fireTime, "GameNotification"};
}

// A headless platform over a simulated time line in a fresh folder; `Open` makes a scheduler over
// its store, as each run of the program would.
class SchedulerTest : public ::testing::Test {
protected:
    // Members are built before this body runs, so the platform gets an existing folder and
    // timeline; the destructor body uninstalls it before either is destroyed.
    SchedulerTest() : timeline(Start()) { Platform::Install(Platform::CreateHeadless(dir.Path(), timeline)); }
    ~SchedulerTest() override { Platform::Install(nullptr); }

    std::unique_ptr<NotificationScheduler> Open() {
        return std::make_unique<NotificationScheduler>(Platform::Get().Prefs(),
                                                       std::make_unique<RecordingPresenter>(shown));
    }
    std::string Stored() {
        return Platform::Get().Prefs().GetString(NotificationScheduler::StoreKey).value_or("");
    }

    TempDir dir;
    SimulatedTimeline timeline;
    Shown shown;
};

TEST_F(SchedulerTest, PendingNotificationsAndChannelsSurviveARestart) {
    auto first = Open();
    first->RegisterChannel(GameChannel());
    const int a = first->Schedule(Reminder("a", Start() + 24h));
    const int b = first->Schedule(Reminder("b", Start() + 2h));
    const int c = first->Schedule(Reminder("c", Start() + 3h));
    EXPECT_GT(a, 0);
    EXPECT_NE(a, b);
    EXPECT_NE(b, c);
    EXPECT_TRUE(first->Cancel(b));
    EXPECT_FALSE(first->Cancel(b)) << "a cancelled notification is gone";
    // A copy, since Pending returns a reference into the scheduler that the reset below destroys.
    const std::vector<PendingNotification> before = first->Pending();
    first.reset();

    auto second = Open();
    EXPECT_EQ(second->Pending(), before);
    ASSERT_NE(second->FindChannel("GameNotification"), nullptr);
    EXPECT_EQ(*second->FindChannel("GameNotification"), GameChannel());
    const int d = second->Schedule(Reminder("d", Start() + 1h));
    EXPECT_NE(d, a);
    EXPECT_NE(d, c);
    // b was cancelled before the restart, so it is absent from the pending list; the stored nextId
    // is what keeps its identifier from coming back.
    EXPECT_NE(d, b) << "identifiers are not handed out twice, not even after a restart";
}

TEST_F(SchedulerTest, ADueNotificationIsShownOnceOnTheDeviceClock) {
    {
        auto scheduler = Open();
        scheduler->RegisterChannel(GameChannel());
        scheduler->Schedule(Reminder("later", Start() + 24h));
        scheduler->Schedule(Reminder("sooner", Start() + 2h));
    }
    auto scheduler = Open(); // a later run over the same data folder
    EXPECT_EQ(scheduler->Update(), 0);

    // 7199 seconds, one short of the 2h fire time; the next second lands exactly on it, which must
    // count as due.
    timeline.Advance(2 * 3600 - 1);
    EXPECT_EQ(scheduler->Update(), 0) << "one second early";
    timeline.Advance(1);
    EXPECT_EQ(scheduler->Update(), 1);
    ASSERT_EQ(shown.notifications.size(), 1u);
    EXPECT_EQ(shown.notifications[0], Reminder("sooner", Start() + 2h));
    EXPECT_EQ(shown.channels[0], GameChannel());
    EXPECT_EQ(scheduler->Update(), 0) << "shown once";
    EXPECT_EQ(Open()->Pending().size(), 1u) << "a shown notification is forgotten in the store too";

    // The player moving the device clock makes the other one due: fire times are device times.
    timeline.ShiftDevice(23 * 3600);
    // The device clock now stands at Start() + 25h, 2h advanced and 23h shifted, which is past the
    // 24h fire time.
    EXPECT_EQ(scheduler->Update(), 1);
    EXPECT_EQ(shown.notifications.back().text, "later");
    EXPECT_TRUE(scheduler->Pending().empty());
}

TEST_F(SchedulerTest, OverdueNotificationsAreShownEarliestFirst) {
    auto scheduler = Open();
    // The scheduling order 3h, 1h, 2h is neither ascending nor descending, so showing them in list
    // order or reversed would fail.
    scheduler->Schedule(Reminder("third", Start() + 3h));
    scheduler->Schedule(Reminder("first", Start() + 1h));
    scheduler->Schedule(Reminder("second", Start() + 2h));
    timeline.Advance(5 * 3600);
    EXPECT_EQ(scheduler->Update(), 3);
    ASSERT_EQ(shown.notifications.size(), 3u);
    EXPECT_EQ(shown.notifications[0].text, "first");
    EXPECT_EQ(shown.notifications[1].text, "second");
    EXPECT_EQ(shown.notifications[2].text, "third");
    EXPECT_FALSE(shown.channels[0]) << "a channel that was never registered comes as none";
}

TEST_F(SchedulerTest, TheStoredDocumentReadsBackAsWritten) {
    NotificationState state;
    state.nextId = 42;
    state.channels = {GameChannel()};
    // Quotes and a multi-byte UTF-8 character check the escaping; the second item checks an empty
    // text and a fire time already past.
    state.pending = {{7, Reminder("Say \"hi\" \xE2\x99\xAA", Start() + 90min)},
                     {41, Reminder("", Start() - 1h)}};
    const NotificationStateRead read = ReadNotificationState(WriteNotificationState(state));
    ASSERT_TRUE(read.state) << read.error;
    EXPECT_EQ(*read.state, state);
}

// Holds plain pointers, so the documents must outlive the tests; the composed ones are kept in
// namespace-scope strings below.
struct DamagedCase {
    const char* name;
    const char* document;
    const char* error;
};

class DamagedStateTest : public SchedulerTest, public ::testing::WithParamInterface<DamagedCase> {};

TEST_P(DamagedStateTest, IsKeptAsideNamedAndReplacedByAnEmptyState) {
    const DamagedCase& c = GetParam();
    // Must precede Open, because the constructor is what loads the stored state; the log capture
    // likewise has to exist before it to catch the message.
    ASSERT_TRUE(Platform::Get().Prefs().SetString(NotificationScheduler::StoreKey, c.document));
    LogCapture log;
    auto scheduler = Open();
    EXPECT_TRUE(scheduler->Pending().empty());
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_NE(log.Lines()[0].text.find("prefs/LocalNotifications"), std::string::npos) << log.Lines()[0].text;
    EXPECT_NE(log.Lines()[0].text.find(c.error), std::string::npos) << log.Lines()[0].text;
    EXPECT_EQ(Platform::Get().Prefs().GetString("LocalNotifications.damaged"), c.document);

    const int id = scheduler->Schedule(Reminder("after", Start() + 1h));
    EXPECT_GT(id, 7) << "a lost state does not hand out the small identifiers again";
    // A fresh scheduler finds the item only if Schedule replaced the damaged text; otherwise it
    // would start from an empty state and report 0.
    EXPECT_EQ(Open()->Pending().size(), 1u) << "the store holds a readable state again";
}

constexpr const char* goodChannel =
    R"({"id": "c", "name": "n", "description": "d", "importance": 4, "canBypassDnd": false,
        "canShowBadge": false, "enableLights": false, "enableVibration": false, "lockScreenVisibility": 0})";

// fireTime is pasted in as raw JSON, so a caller that wants a string must pass its own quotes, as
// stringTime does.
std::string Pending(const char* fireTime, int id = 7) {
    return R"({"id": )" + std::to_string(id) +
           R"(, "title": "t", "text": "x", "smallIcon": "", "largeIcon": "", "channel": "c", "fireTimeUnixMs": )" +
           fireTime + "}";
}

const std::string duplicateIds =
    R"({"nextId": 9, "channels": [], "pending": [)" + Pending("1") + ", " + Pending("2") + "]}";
const std::string stringTime = R"({"nextId": 9, "channels": [], "pending": [)" + Pending("\"noon\"") + "]}";
const std::string hugeTime =
    R"({"nextId": 9, "channels": [], "pending": [)" + Pending("18446744073709551615") + "]}";
// The first ": 4" in goodChannel is the importance, so the swap yields 9, outside 0 to 5; the same
// characters placed earlier in that text would break this.
const std::string loudChannel =
    R"({"nextId": 9, "channels": [)" +
    std::string(goodChannel).replace(std::string(goodChannel).find(": 4"), 3, ": 9") + R"(], "pending": []})";

// Each case name becomes part of a test name, so it must be unique and use only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(
    Documents, DamagedStateTest,
    ::testing::Values(
        DamagedCase{"NotJson", "{\"nextId\": 3,", "not a JSON document"},
        DamagedCase{"NotAnObject", "[1, 2]", "expected an object"},
        DamagedCase{"NoNextId", R"({"channels": [], "pending": []})", "nextId: missing"},
        DamagedCase{"ZeroNextId", R"({"nextId": 0, "channels": [], "pending": []})", "nextId: 0 is outside"},
        DamagedCase{"PendingNotArray", R"({"nextId": 1, "channels": [], "pending": {}})",
                    "pending: expected an array"},
        DamagedCase{"StringTime", stringTime.c_str(), "pending[0].fireTimeUnixMs: expected an integer"},
        DamagedCase{"HugeTime", hugeTime.c_str(),
                    "pending[0].fireTimeUnixMs: 18446744073709551615 is outside"},
        DamagedCase{"DuplicateId", duplicateIds.c_str(), "pending[1].id: 7 is used twice"},
        DamagedCase{"LoudChannel", loudChannel.c_str(), "channels[0].importance: 9 is outside"}),
    [](const ::testing::TestParamInfo<DamagedCase>& info) { return std::string(info.param.name); });

// Runs `body` with the session bus variables unset, as on a machine without a desktop session.
template <class Body> void WithoutSessionBus(Body body) {
    // Copied into strings because the pointers getenv returns need not stay valid once the
    // environment changes.
    std::optional<std::string> address, runtime;
    if (const char* v = std::getenv("DBUS_SESSION_BUS_ADDRESS")) {
        address = v;
    }
    if (const char* v = std::getenv("XDG_RUNTIME_DIR")) {
        runtime = v;
    }
    ::unsetenv("DBUS_SESSION_BUS_ADDRESS");
    ::unsetenv("XDG_RUNTIME_DIR");
    // A failed ASSERT inside the lambda returns from the lambda only, so the variables are still
    // restored. One that was unset stays unset instead of becoming empty.
    body();
    if (address) {
        ::setenv("DBUS_SESSION_BUS_ADDRESS", address->c_str(), 1);
    }
    if (runtime) {
        ::setenv("XDG_RUNTIME_DIR", runtime->c_str(), 1);
    }
}

TEST(LibnotifyPresenterTest, WithoutADesktopSessionLogsOneLineAndShowsNothing) {
    WithoutSessionBus([] {
        EXPECT_FALSE(LibnotifyPresenter::HasSessionBus());
        LogCapture log;
        {
            LibnotifyPresenter presenter("Lanefire");
            presenter.Show(Reminder("one", Start()), nullptr);
            presenter.Show(Reminder("two", Start()), nullptr);
            const NotificationChannel channel = GameChannel();
            presenter.Show(Reminder("three", Start()), &channel);
        }
        // Three Show calls, with and without a channel, must share one log line; the presenter is
        // already destroyed here, so its teardown is counted too.
        ASSERT_EQ(log.Lines().size(), 1u);
        EXPECT_NE(log.Lines()[0].text.find("no desktop notification service"), std::string::npos)
            << log.Lines()[0].text;
    });
}

} // namespace
