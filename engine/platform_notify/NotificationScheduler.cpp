/*
 * Keeps channels and pending notifications in a preference store and hands each notification to a
 * presenter once its time has come. The constructor loads the saved state, and each change to it
 * is written back under one key. Nothing fires by itself: Update has to be called regularly, and
 * it compares due times with the injected clock, or with the device clock if none was given. One
 * instance can be installed for the whole program, and that must happen before Get is used.
 */
#include "engine/platform_notify/NotificationScheduler.h"

#include "engine/base/Assert.h"
#include "engine/base/Log.h"
#include "engine/platform/Platform.h"
#include "engine/platform_notify/BrowserNotificationPresenter.h"
#include "engine/platform_notify/LibnotifyPresenter.h"

#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <limits>

namespace engine {
namespace {

constexpr std::string_view damagedSuffix = "damaged";

// The single slot behind Get, IsInstalled and Install. As a function-local static it is created on
// first use, whatever the start-up order of other globals.
std::unique_ptr<NotificationScheduler>& Installed() {
    static std::unique_ptr<NotificationScheduler> scheduler;
    return scheduler;
}

// After a lost state the save data may still name identifiers handed out before; starting from
// a number drawn from the clock keeps a new notification from answering to an old identifier.
int FreshIdAfterLoss(SystemTime now) {
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(now.time_since_epoch()).count();
    // The result lies between 1 and 1,000,000,000 and so fits an int: 1,700,000,123 seconds gives
    // 700,000,124. A clock at or before the epoch gives 1.
    return static_cast<int>(1 + (seconds > 0 ? seconds % 1'000'000'000 : 0));
}

} // namespace

NotificationScheduler::NotificationScheduler(PreferenceStore store,
                                             std::unique_ptr<NotificationPresenter> presenter, Clock clock)
    : store(std::move(store)), presenter(std::move(presenter)), clock(std::move(clock)) {
    // The parameter of the same name has been moved from by now, so this-> is needed to test the
    // member.
    ENGINE_ASSERT(this->presenter != nullptr,
                  "NotificationScheduler needs a presenter; pass LibnotifyPresenter or a test recorder");
    const std::optional<std::string> stored = this->store.GetString(StoreKey);
    // Nothing stored yet is a normal first start: the default state is kept, and nothing is logged
    // or written.
    if (!stored) {
        return;
    }
    NotificationStateRead read = ReadNotificationState(*stored);
    if (read.state) {
        state = std::move(*read.state);
        return;
    }
    Log::Error(fmt::format("notifications: {}: {}; kept aside as {}.{}, starting with no pending "
                           "notifications",
                           (this->store.Directory() / StoreKey).string(), read.error, StoreKey,
                           damagedSuffix));
    // Must come before Save, which writes to the same key and would replace the damaged text.
    this->store.KeepAside(StoreKey, damagedSuffix);
    state.nextId = FreshIdAfterLoss(Now());
    Save();
}

NotificationScheduler::~NotificationScheduler() = default;

std::unique_ptr<NotificationScheduler> NotificationScheduler::CreateDesktop(PreferenceStore store,
                                                                            std::string appName) {
#ifdef __EMSCRIPTEN__
    (void)appName; // the page's own title and icon are shown
    return std::make_unique<NotificationScheduler>(std::move(store),
                                                   std::make_unique<BrowserNotificationPresenter>());
#else
    return std::make_unique<NotificationScheduler>(std::move(store),
                                                   std::make_unique<LibnotifyPresenter>(std::move(appName)));
#endif
}

void NotificationScheduler::RequestPermission() {
    presenter->RequestPermission();
}

NotificationScheduler& NotificationScheduler::Get() {
    ENGINE_ASSERT(Installed() != nullptr,
                  "no notification scheduler installed; call NotificationScheduler::Install(...) at "
                  "start-up, or in the test's SetUp");
    return *Installed();
}

bool NotificationScheduler::IsInstalled() {
    return Installed() != nullptr;
}

void NotificationScheduler::Install(std::unique_ptr<NotificationScheduler> scheduler) {
    // Clears the slot before the old scheduler is destroyed, so IsInstalled is false while its
    // destructor runs. Passing null leaves none installed.
    Installed().reset();
    Installed() = std::move(scheduler);
}

SystemTime NotificationScheduler::Now() const {
    return clock ? clock() : Platform::Get().Device().Now();
}

// Registering a known id again replaces its settings in place, so an id doesn't gain a second
// entry.
void NotificationScheduler::RegisterChannel(const NotificationChannel& channel) {
    auto it = std::find_if(state.channels.begin(), state.channels.end(),
                           [&](const NotificationChannel& c) { return c.id == channel.id; });
    if (it != state.channels.end()) {
        *it = channel;
    } else {
        state.channels.push_back(channel);
    }
    Save();
}

// The returned pointer points into the channel list, so it must not be kept across a
// RegisterChannel call, which may move the entries.
const NotificationChannel* NotificationScheduler::FindChannel(std::string_view id) const {
    auto it = std::find_if(state.channels.begin(), state.channels.end(),
                           [&](const NotificationChannel& c) { return c.id == id; });
    return it == state.channels.end() ? nullptr : &*it;
}

// Searches upward from the stored counter for a positive number that is not pending. With nextId 7
// while 7 and 8 are pending, it returns 9 and leaves 10 for the next call. It changes only memory;
// Schedule saves the new counter together with the notification.
int NotificationScheduler::TakeNextId() {
    auto isPending = [this](int id) {
        return std::any_of(state.pending.begin(), state.pending.end(),
                           [id](const PendingNotification& p) { return p.id == id; });
    };
    int id = state.nextId;
    while (id <= 0 || isPending(id)) {
        id = id <= 0 || id == std::numeric_limits<int>::max() ? 1 : id + 1;
    }
    // Wraps to 1 after the largest int, because adding one there would overflow.
    state.nextId = id == std::numeric_limits<int>::max() ? 1 : id + 1;
    return id;
}

int NotificationScheduler::Schedule(const LocalNotification& notification) {
    // Only a warning, because Update looks the channel up again when the notification is due; one
    // registered in the meantime still applies.
    if (!FindChannel(notification.channel)) {
        Log::Warning(fmt::format("notifications: channel \"{}\" is not registered; the notification is "
                                 "kept and shown with the default settings",
                                 notification.channel));
    }
    const int id = TakeNextId();
    PendingNotification pending{id, notification};
    // The stored document keeps whole milliseconds; keeping the same here makes a reloaded
    // scheduler equal to this one.
    pending.notification.fireTime =
        std::chrono::time_point_cast<std::chrono::milliseconds>(notification.fireTime);
    state.pending.push_back(std::move(pending));
    Save();
    return id;
}

bool NotificationScheduler::Cancel(int id) {
    auto it = std::find_if(state.pending.begin(), state.pending.end(),
                           [id](const PendingNotification& p) { return p.id == id; });
    if (it == state.pending.end()) {
        // An unknown id, or one already shown, changes nothing, so nothing is saved.
        return false;
    }
    state.pending.erase(it);
    Save();
    return true;
}

int NotificationScheduler::Update() {
    if (state.pending.empty()) {
        return 0;
    }
    // The clock is read once so that the copy and the erase below pick the same entries. With
    // separate readings, a notification falling due in between could be erased without being
    // shown.
    const SystemTime now = Now();
    auto isDue = [now](const PendingNotification& p) { return p.notification.fireTime <= now; };
    if (std::none_of(state.pending.begin(), state.pending.end(), isDue)) {
        return 0;
    }
    std::vector<PendingNotification> due;
    std::copy_if(state.pending.begin(), state.pending.end(), std::back_inserter(due), isDue);
    std::erase_if(state.pending, isDue);
    // Oldest first, and stable, so notifications due at the same moment keep the order in which
    // they were scheduled.
    std::stable_sort(due.begin(), due.end(), [](const PendingNotification& a, const PendingNotification& b) {
        return a.notification.fireTime < b.notification.fireTime;
    });
    // Forgotten before it is shown: a crash while showing loses one reminder rather than
    // showing it again at every start.
    Save();
    // Walks a separate list, so a presenter that schedules or cancels during Show can't invalidate
    // this loop.
    for (const PendingNotification& p : due) {
        presenter->Show(p.notification, FindChannel(p.notification.channel));
    }
    // Counts what was handed to the presenter, including any it chose to drop.
    return static_cast<int>(due.size());
}

bool NotificationScheduler::Save() {
    return store.SetString(StoreKey, WriteNotificationState(state));
}

} // namespace engine
