/*
 * Runs the game on a test platform and checks that its reminders are scheduled, replaced, saved
 * and shown when due. Start puts a new scheduler over the platform's preferences and then starts
 * the game; a test moves the clock with timeline.Advance and gives the game frames with run.Run.
 * Results are read from the scheduler's pending list, from the recorded identifiers in memory and
 * in the saved document, and from the notifications the presenter was told to show.
 */
#include "game/services/notifications/PushNotificationManager.h"
#include "game/services/notifications/NotificationHooks.h"

#include "game/progress/SaveDocumentReader.h"
#include "game/progress/tests/ProgressTestSupport.h"

#include "engine/platform/tests/TempDir.h"
#include "engine/platform_notify/NotificationScheduler.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <utility>
#include <vector>

using namespace game;
using namespace game::testing;
using namespace std::chrono_literals;

namespace {

constexpr const char* comebackText = "Your daily reward is ready! Comeback and feel the beat now!";
constexpr const char* wheelText = "Lucky wheel is ready now! It's your turn!";

// Copies what the scheduler shows into a list the test owns, so the list carries on when the next
// Start replaces the scheduler and its presenter.
class RecordingPresenter final : public engine::NotificationPresenter {
public:
    explicit RecordingPresenter(std::vector<engine::LocalNotification>& shown) : shown(shown) {}
    void Show(const engine::LocalNotification& n, const engine::NotificationChannel*) override {
        shown.push_back(n);
    }

private:
    std::vector<engine::LocalNotification>& shown;
};

// Runs of the game over one data folder. Each Start is a new process: a new world and a new
// scheduler over the same preference store.
class PushNotificationTest : public ::testing::Test {
protected:
    void SetUp() override { InstallNotificationHooks(); }
    // The world goes first, while the scheduler it used is still installed. The scheduler has to
    // go before `shown` is destroyed, since its presenter holds a reference to that list.
    void TearDown() override {
        run.world.reset();
        engine::NotificationScheduler::Install(nullptr);
        ProgressHooks::Current() = {};
    }

    // The scheduler has to be in place before the game starts: the manager installs a desktop one
    // when it finds none, and `shown` would then stay empty. `shown` is not cleared here, so it
    // counts over all starts of a test.
    GameManager& Start() {
        engine::NotificationScheduler::Install(std::make_unique<engine::NotificationScheduler>(
            engine::Platform::Get().Prefs(), std::make_unique<RecordingPresenter>(shown)));
        return run.Start(TestCatalogue(3));
    }
    engine::NotificationScheduler& Scheduler() { return engine::NotificationScheduler::Get(); }
    GameData& Data() { return *run.manager->Data; }
    // The save as a new process would read it, past the copy in memory. An unreadable document
    // fails the test but still gives a default GameData, so the caller's checks go on.
    GameData Stored() {
        SaveDocumentRead read = ReadSaveDocument(platform.Prefs().GetString(Database::Key).value_or(""));
        EXPECT_TRUE(read.record) << read.error;
        return read.record.value_or(GameData{});
    }
    engine::SystemTime Now() { return engine::Platform::Get().Device().Now(); }
    std::vector<engine::PendingNotification> PendingOf(const std::string& text) {
        std::vector<engine::PendingNotification> found;
        for (const engine::PendingNotification& p : Scheduler().Pending()) {
            if (p.notification.text == text) {
                found.push_back(p);
            }
        }
        return found;
    }
    // The ASSERT leaves only this helper, before a missing type is dereferenced; the calling test
    // carries on.
    void ExpectRecorded(PushNotificationType type, int id) {
        ASSERT_NE(Data().AndroidPNIndexes.Find(type), nullptr) << ToString(type);
        EXPECT_EQ(*Data().AndroidPNIndexes.Find(type), id) << ToString(type);
        EXPECT_EQ(Stored().AndroidPNIndexes, Data().AndroidPNIndexes) << "recorded ids are saved at once";
    }

    TestPlatform platform;
    GameRun run;
    std::vector<engine::LocalNotification> shown;
};

TEST_F(PushNotificationTest, FirstStartRegistersTheChannelAndSchedulesOneComebackReminder) {
    // The set-up's steps, as the save document went through them.
    std::vector<std::pair<bool, bool>> saved; // RequestedPN, EnablePN
    // The hook reads the save document while it is still a temporary file, so steps that later
    // saves overwrite can be checked too. Only a change of the pair is kept: repeated saves with
    // the same two flags add one entry.
    platform.Prefs().SetBeforeRenameHook([&](const std::filesystem::path& temp) {
        if (temp.filename().string().rfind("GameData.tmp-", 0) == 0) {
            SaveDocumentRead read = ReadSaveDocument(engine::testing::ReadFile(temp));
            ASSERT_TRUE(read.record) << read.error;
            if (saved.empty() || saved.back() != std::pair(read.record->RequestedPN, read.record->EnablePN)) {
                saved.emplace_back(read.record->RequestedPN, read.record->EnablePN);
            }
        }
    });
    // Read before Start because the reminder's time is compared exactly: start + 24h holds only if
    // the test clock stands still during the start.
    const engine::SystemTime start = Now();
    Start();

    EXPECT_EQ(saved, (std::vector<std::pair<bool, bool>>{{false, false}, {true, false}, {true, true}}));
    EXPECT_TRUE(Stored().RequestedPN);
    EXPECT_TRUE(Stored().EnablePN);
    ASSERT_NE(Scheduler().FindChannel("GameNotification"), nullptr);
    const engine::NotificationChannel channel = *Scheduler().FindChannel("GameNotification");
    EXPECT_EQ(channel.name, "Tessaly Channel");
    EXPECT_EQ(channel.description, "Generic notifications");
    EXPECT_EQ(channel.importance, 4);
    EXPECT_FALSE(channel.canBypassDnd || channel.canShowBadge || channel.enableLights ||
                 channel.enableVibration);
    EXPECT_EQ(channel.lockScreenVisibility, 0);

    ASSERT_EQ(Scheduler().Pending().size(), 1u);
    const engine::PendingNotification& pending = Scheduler().Pending()[0];
    EXPECT_EQ(pending.notification,
              (engine::LocalNotification{PushNotificationManager::DisplayTitle(), comebackText, "icon_0",
                                         "icon_1", start + 24h, "GameNotification"}));
    ExpectRecorded(PushNotificationType::REMIND_COMEBACK, pending.id);
    EXPECT_EQ(Data().AndroidPNIndexes.Size(), 1u);
}

TEST_F(PushNotificationTest, EachStartReplacesTheComebackReminder) {
    Start();
    const int first = Scheduler().Pending().at(0).id;

    // Five hours is short of 24, so the first reminder is still pending when the second start
    // replaces it.
    platform.timeline.Advance(5 * 3600);
    const engine::SystemTime second = Now();
    Start();
    ASSERT_EQ(Scheduler().Pending().size(), 1u) << "the first reminder is cancelled";
    const engine::PendingNotification& pending = Scheduler().Pending()[0];
    EXPECT_NE(pending.id, first);
    EXPECT_EQ(pending.notification.text, comebackText);
    EXPECT_EQ(pending.notification.fireTime, second + 24h);
    ExpectRecorded(PushNotificationType::REMIND_COMEBACK, pending.id);
    EXPECT_TRUE(shown.empty());
}

TEST_F(PushNotificationTest, EachSpinReplacesTheWheelReminder) {
    Start();
    PushNotificationManager& manager = *Singleton<PushNotificationManager>::Instance();
    std::vector<int> ids;
    // Spins come 600 s apart, so the reminder's time moves from 7200 to 7800 to 8400 s after the
    // first spin, and each one is still pending when the next replaces it.
    for (int spin = 0; spin < 3; ++spin) {
        const engine::SystemTime at = Now();
        ids.push_back(manager.SetNextLuckyWheelPN());
        const std::vector<engine::PendingNotification> wheel = PendingOf(wheelText);
        ASSERT_EQ(wheel.size(), 1u) << "spin " << spin;
        EXPECT_EQ(wheel[0].id, ids.back());
        EXPECT_EQ(wheel[0].notification.fireTime, at + 2h);
        ExpectRecorded(PushNotificationType::LUCKY_WHEEL, ids.back());
        platform.timeline.Advance(600);
    }
    EXPECT_NE(ids[0], ids[1]);
    EXPECT_NE(ids[1], ids[2]);
    EXPECT_EQ(PendingOf(comebackText).size(), 1u) << "the comeback reminder is left alone";
}

TEST_F(PushNotificationTest, WithNotificationsDisabledNothingIsScheduledOrRecorded) {
    GameData record;
    record.RequestedPN = true; // the set-up ran once, and notifications are not enabled
    // Saved before Start so that the game loads it: with RequestedPN set the set-up does not run
    // again, and EnablePN keeps its default of false.
    ASSERT_TRUE(Database::SaveData(record));
    Start();
    PushNotificationManager& manager = *Singleton<PushNotificationManager>::Instance();
    EXPECT_EQ(manager.SetNextLuckyWheelPN(), -1);
    EXPECT_EQ(manager.ScheduleNotification(PushNotificationType::LUCKY_WHEEL, wheelText, 7200), -1);
    EXPECT_TRUE(Scheduler().Pending().empty());
    EXPECT_TRUE(Data().AndroidPNIndexes.Empty());
    EXPECT_TRUE(Stored().AndroidPNIndexes.Empty());
    EXPECT_FALSE(Stored().EnablePN);
}

TEST_F(PushNotificationTest, AReminderComesDueWhileTheGameRuns) {
    Start();
    Singleton<PushNotificationManager>::Instance()->SetNextLuckyWheelPN();
    run.Run(1.0);
    EXPECT_TRUE(shown.empty());

    // This reaches the wheel reminder's time whatever the frames above added, while the comeback
    // reminder is due only at 86400 s. The short run after it gives Update a frame to show the
    // reminder in.
    platform.timeline.Advance(7200); // as a script's time-passes does
    run.Run(0.1);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, wheelText);
    EXPECT_EQ(shown[0].title, PushNotificationManager::DisplayTitle());

    // A later run over the same folder still has the comeback reminder and shows it when due.
    platform.timeline.Advance(22 * 3600);
    // 2 h and 22 h make 24 h, when the first comeback reminder falls due. Start replaces it before
    // a frame can show it, so the count stays at 1 until another 24 h have passed.
    Start();
    run.Run(0.1);
    EXPECT_EQ(shown.size(), 1u) << "the new start pushed the comeback reminder out again";
    platform.timeline.Advance(24 * 3600);
    run.Run(0.1);
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[1].text, comebackText);
}

} // namespace
