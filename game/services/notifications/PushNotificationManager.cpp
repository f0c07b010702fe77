/*
 * Connects the player's record with the notification scheduler. StartRequest notes that the player
 * was asked, asks for permission, registers the channel and switches notifications on in the
 * record. From then on ScheduleNotification hands texts to the scheduler and files the returned
 * identifier under its type, which is how CancelNotification finds it later. Until the record is
 * loaded, operations that need it log an error and do nothing.
 */
#include "game/services/notifications/PushNotificationManager.h"

#include "game/core/ZelDebug.h"
#include "game/progress/Database.h"
#include "game/progress/GameManager.h"

#include "engine/base/Log.h"
#include "engine/platform/Platform.h"
#include "engine/platform_notify/NotificationScheduler.h"

#include <chrono>

#ifndef LANEFIRE_DISPLAY_TITLE
// Used only when the build does not define the title itself.
#define LANEFIRE_DISPLAY_TITLE "Lanefire"
#endif

namespace game {
namespace {

// The live record, or null (logged) before the progression manager has loaded it.
GameData* Record(const char* operation) {
    // The pointer leads into the manager's own data, so fetch it anew for each operation instead
    // of keeping it.
    GameManager* manager = Singleton<GameManager>::Instance();
    if (!manager || !manager->Data) {
        engine::Log::Error(std::string("PushNotificationManager::") + operation +
                           " before start-up has loaded the record; ignored");
        return nullptr;
    }
    return &*manager->Data;
}

} // namespace

engine::NotificationChannel PushNotificationManager::Channel() {
    engine::NotificationChannel channel;
    // Must be the same identifier that ScheduleNotification puts on each notification.
    channel.id = ChannelId;
    channel.name = "Tessaly Channel";
    channel.description = "Generic notifications";
    channel.importance = 4;
    channel.canBypassDnd = false;
    channel.canShowBadge = false;
    channel.enableLights = false;
    channel.enableVibration = false;
    channel.lockScreenVisibility = 0;
    return channel;
}

std::string PushNotificationManager::DisplayTitle() {
    return LANEFIRE_DISPLAY_TITLE;
}

engine::NotificationScheduler& PushNotificationManager::Scheduler() {
    // A scheduler that was installed beforehand is kept; the desktop one is created only on first
    // need.
    if (!engine::NotificationScheduler::IsInstalled()) {
        engine::NotificationScheduler::Install(
            engine::NotificationScheduler::CreateDesktop(engine::Platform::Get().Prefs(), DisplayTitle()));
    }
    return engine::NotificationScheduler::Get();
}

void PushNotificationManager::StartRequest() {
    GameData* data = Record("StartRequest");
    if (!data) {
        return;
    }
    // Saved before the question is put, so the request is on record whatever follows.
    data->RequestedPN = true;
    Database::SaveData();
    RequestAuthorization();
}

void PushNotificationManager::RequestAuthorization() {
    // A desktop asks no permission for notifications; where the platform asks the player, the
    // scheduler's presenter puts the question, and shows nothing until the player allows it.
    Scheduler().RequestPermission();
    RequestNotificationChannelForAndroid();
    ZelDebug::Log("Request for Push Notification");
}

void PushNotificationManager::RequestNotificationChannelForAndroid() {
    GameData* data = Record("StartRequest");
    if (!data) {
        return;
    }
    Scheduler().RegisterChannel(Channel());
    // ScheduleNotification returns -1 while this flag is false, so it has to be set before
    // SetupOfflinePN runs.
    data->EnablePN = true;
    Database::SaveData();
    Singleton<GameManager>::Instance()->SetupOfflinePN();
}

// Returns the scheduler's identifier, or -1 when there is no record or notifications are off.
// `timer` is in seconds from now.
int PushNotificationManager::ScheduleNotification(PushNotificationType type, const std::string& content,
                                                  int timer) {
    GameData* data = Record("ScheduleNotification");
    if (!data || !data->EnablePN) {
        return -1;
    }
    ZelDebug::Log("Set Notification: " + content + " - After " + std::to_string(timer) + " secs");
    engine::NotificationScheduler& scheduler = Scheduler();
    engine::LocalNotification notification;
    notification.title = DisplayTitle();
    notification.text = content;
    notification.smallIcon = SmallIcon;
    notification.largeIcon = LargeIcon;
    // Counted from the scheduler's own clock, so that both use the same time.
    notification.fireTime = scheduler.Now() + std::chrono::seconds(timer);
    notification.channel = ChannelId;
    const int id = scheduler.Schedule(notification);
    // An entry that is there already stays: callers cancel first, which removes it.
    if (data->AndroidPNIndexes.Add(type, id)) {
        Database::SaveData();
    }
    return id;
}

void PushNotificationManager::CancelNotification(PushNotificationType noti) {
    GameData* data = Record("CancelNotification");
    if (!data) {
        return;
    }
    // `id` comes from the entry itself, so it is used before the entry is removed. A type without
    // an entry is left alone.
    if (const int* id = data->AndroidPNIndexes.Find(noti)) {
        Scheduler().Cancel(*id);
        data->AndroidPNIndexes.Remove(noti);
    }
}

int PushNotificationManager::ReplaceNotification(PushNotificationType type, const std::string& content,
                                                 int timer) {
    GameData* data = Record("ReplaceNotification");
    // Checked before cancelling, so that a refused call leaves the existing notification in place.
    if (!data || !data->EnablePN) {
        return -1;
    }
    // Has to come first: while the old entry exists, the new identifier would not be recorded.
    CancelNotification(type);
    const int id = ScheduleNotification(type, content, timer);
    // CancelNotification does not save by itself; this writes its removal too.
    Database::SaveData();
    return id;
}

int PushNotificationManager::SetNextLuckyWheelPN() {
    return ReplaceNotification(PushNotificationType::LUCKY_WHEEL, LuckyWheelText, LuckyWheelSeconds);
}

void PushNotificationManager::Update() {
    // Asks first instead of calling Scheduler(), which would install the desktop scheduler merely
    // because a frame ran.
    if (engine::NotificationScheduler::IsInstalled()) {
        engine::NotificationScheduler::Get().Update();
    }
}

} // namespace game
