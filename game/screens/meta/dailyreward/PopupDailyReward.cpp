/*
 * Shows a week of seven reward tiles and pays out the one that is due. The record's
 * DailyRewardCount drives it: the count modulo 7 picks the tile, and from a count of 7 on the
 * mixed rewards of the first week give way to gold alone. Init derives the view and `canClaim`
 * from the record; a claim or a skip changes the record, saves it and runs Init again. Listeners
 * elsewhere hear of new gold and lives through EventGlobalManager.
 */
#include "game/screens/meta/dailyreward/PopupDailyReward.h"

#include "game/core/EventGlobalManager.h"
#include "game/gameplay/AudioAssistant.h"
#include "game/progress/Database.h"
#include "game/progress/GameManager.h"
#include "game/progress/LocalCalendar.h"
#include "game/progress/ProgressHooks.h"
#include "game/progress/SaveLimits.h"
#include "game/screens/meta/MetaRoutes.h"
#include "game/screens/meta/dailyreward/DailyRewardItem.h"
#include "game/screens/meta/wheel/PopupLuckyWheelReward.h"
#include "game/ui/GUIManager.h"
#include "game/ui/PopupWarning.h"

#include "engine/base/Log.h"
#include "engine/object/CloneMap.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/platform/Platform.h"
#include "engine/ui/Button.h"

#include <string>

namespace game {
namespace {

constexpr const char* ComebackTomorrow = "Please comeback tomorrow!";
constexpr float NoticeSeconds = 2.0f;

// Gives null when there is no game manager or it holds no data yet; callers then leave without
// doing anything. The pointer leads into the manager's own data, so it is fetched anew for each
// action instead of being kept.
GameData* Record() {
    GameManager* manager = Singleton<GameManager>::Instance();
    return manager && manager->Data ? &*manager->Data : nullptr;
}

// Both the check for a new day and the stamp of a claim take their time from here, so the two
// dates come from the same clock.
DateTime UnbiasedNow() {
    return DateTime::FromTimePoint(engine::Platform::Get().Unbiased().Now());
}

void Announce(int type, int count, bool second) {
    // A route that has been set replaces the reward popup entirely; the two are not shown
    // together.
    if (const auto& show = MetaRoutes::Current().showDailyReward) {
        show(type, count, second);
    } else {
        PopupLuckyWheelReward::Show(type, count, second);
    }
}

void GoldChanged() {
    if (EventGlobalManager* hub = Singleton<EventGlobalManager>::Instance()) {
        hub->OnUpdateGold.Dispatch();
    }
}

void LifeChanged() {
    if (EventGlobalManager* hub = Singleton<EventGlobalManager>::Instance()) {
        hub->OnUpdateLife.Dispatch();
    }
}

} // namespace

void PopupDailyReward::Show() {
    GUIManager* gui = Singleton<GUIManager>::Instance();
    auto* panel = gui ? dynamic_cast<PopupDailyReward*>(gui->NewPanel(UI_PANEL::PopupDailyReward)) : nullptr;
    if (!panel) {
        engine::Log::Error("[PopupDailyReward] no PopupDailyReward panel to show (is its template loaded?)");
        return;
    }
    panel->OnAppear();
}

void PopupDailyReward::Awake() {
    UIPanel::Awake();
    for (std::size_t i = 0; i < lsRewardItem.size(); ++i) {
        const std::string path = "Box/Tiles/Day" + std::to_string(i + 1);
        engine::Transform* t = GetTransform().Find(path);
        DailyRewardItem* tile = t ? t->GetGameObject().GetComponent<DailyRewardItem>() : nullptr;
        if (!tile) {
            engine::Log::Error("[PopupDailyReward] the template has no tile " + path +
                               " with a DailyRewardItem");
        }
        // A tile that was not found is stored as null, and Init passes over it, so the other days
        // still work.
        lsRewardItem[i] = tile;
    }
    if (engine::Transform* t = GetTransform().Find("Box/Tiles/Day7/objRewardLifeDay7")) {
        objRewardLifeDay7 = &t->GetGameObject();
    } else {
        engine::Log::Error("[PopupDailyReward] the template has no part Box/Tiles/Day7/objRewardLifeDay7");
    }
    auto button = [this](const char* path) {
        engine::Transform* t = GetTransform().Find(path);
        engine::Button* b = t ? t->GetGameObject().GetComponent<engine::Button>() : nullptr;
        if (!b) {
            engine::Log::Error(std::string("[PopupDailyReward] the template has no button ") + path);
        }
        return engine::Handle<engine::Button>(b);
    };
    skipButton = button("Box/ButtonAds");
    CloseButton = button("Box/CloseButton");
    if (engine::Button* skip = skipButton.Get()) {
        skip->onClick.AddListener([this] { ButtonAds(); });
    }
}

void PopupDailyReward::OnCloned(const engine::CloneMap& map) {
    UIPanel::OnCloned(map);
    // After cloning, the copied handles still refer to the parts of the source panel. Remapping
    // points them at the clone's own parts, so a new handle member that refers to a part has to be
    // added here too.
    for (auto& tile : lsRewardItem) {
        tile = map.Remap(tile);
    }
    objRewardLifeDay7 = map.Remap(objRewardLifeDay7);
    skipButton = map.Remap(skipButton);
    CloseButton = map.Remap(CloseButton);
    // The copied listener id belongs to the source's button. Without this reset, RegisterEvent
    // would take the clone's close button for already connected and skip it.
    closeListener = -1;
}

void PopupDailyReward::OnAppear(float dismissTimer) {
    (void)dismissTimer;
    // A panel that is already set up returns before the base call, so showing it again does not
    // rebuild the tiles.
    if (isInited) {
        return;
    }
    UIPanel::OnAppear(0);
    Init();
}

void PopupDailyReward::RegisterEvent() {
    UIPanel::RegisterEvent();
    // A negative id means not connected, so registering twice does not add a second close
    // listener. UnregisterEvent puts the id back to -1, which lets the next registration connect
    // again.
    if (engine::Button* close = CloseButton.Get(); close && closeListener < 0) {
        closeListener = close->onClick.AddListener([this] { UIPanel::Close(); });
    }
}

void PopupDailyReward::UnregisterEvent() {
    UIPanel::UnregisterEvent();
    if (engine::Button* close = CloseButton.Get(); close && closeListener >= 0) {
        close->onClick.RemoveListener(closeListener);
    }
    closeListener = -1;
}

bool PopupDailyReward::IsNewDay(const DateTime& now, const DateTime& lastClaim) {
    return IsOtherLocalDay(now, lastClaim);
}

void PopupDailyReward::Init() {
    const GameData* data = Record();
    if (!data) {
        return;
    }
    // With 9 rewards claimed, p is 2 and first is 8: the row covers days 8 to 14, its first two
    // tiles are claimed and the third is next.
    const int n = data->DailyRewardCount;
    const int p = n % 7;
    const int first = (n / 7) * 7 + 1;
    indexClaimed = p;
    canClaim = IsNewDay(UnbiasedNow(), data->TimeClaimDailyReward);
    // On the day of a week's last claim the finished week stays in view, so the later-week
    // layout starts one claim later when nothing is due.
    const bool laterWeek = canClaim ? n >= 7 : n >= 8;
    // The extra life on the seventh day belongs to the first week only, so its icon goes away in
    // the later layout.
    if (engine::GameObject* life = objRewardLifeDay7.Get()) {
        life->SetActive(!laterWeek);
    }
    for (int i = 0; i < 7; ++i) {
        DailyRewardItem* tile = lsRewardItem[static_cast<std::size_t>(i)].Get();
        if (!tile) {
            continue;
        }
        const bool claimed = i < p;
        const bool active = canClaim && i == p;
        if (laterWeek) {
            // The amount grows along the row, from one GOLD_PER_DAY on the first tile to seven on
            // the last, and starts over each week. OnClickClaim pays by the same formula, so the
            // two must change together.
            tile->Init(SaturatingAdd(first, i), GOLD_PER_DAY * (i + 1), DailyRewardItem::GoldIcon, !claimed,
                       active);
        } else {
            tile->Init(i + 1, lsReward[static_cast<std::size_t>(i)],
                       i == 1 ? DailyRewardItem::LifeIcon : DailyRewardItem::GoldIcon, !claimed, active);
        }
        if (engine::Button* claim = tile->btnClaim.Get()) {
            // Init runs again on the same tiles after a claim or a skip. Without clearing, the
            // listeners would pile up and one press would call OnClickClaim several times.
            claim->onClick.RemoveAllListeners();
            // The next tile stays connected even when nothing is due, so that pressing it brings
            // up the notice to come back tomorrow.
            if (i == p) {
                claim->onClick.AddListener([this] { OnClickClaim(); });
            }
        }
    }
}

void PopupDailyReward::OnClickClaim() {
    GameData* data = Record();
    if (!data) {
        return;
    }
    if (!canClaim) {
        PopupWarning::Show(ComebackTomorrow, NoticeSeconds);
        return;
    }
    // The count is read before it goes up, because the reward belongs to the day being claimed. At
    // n = 8, p is 1 and the payout is 2 * GOLD_PER_DAY, not the life that the second day of the
    // first week gives.
    const int n = data->DailyRewardCount;
    const int p = n % 7;
    // The claim is written to the record before the events and the reward popup go out, so code
    // they call already sees the new count and date.
    data->DailyRewardCount = SaturatingAdd(n, 1);
    data->TimeClaimDailyReward = UnbiasedNow();
    if (n >= 7) {
        const int gold = GOLD_PER_DAY * (p + 1);
        data->Gold = SaturatingAdd(data->Gold, gold);
        GoldChanged();
        Announce(ProgressHooks::RewardGold, gold, false);
    } else if (p == 1) {
        // The second day of the first week pays a life instead of gold, matching the life icon
        // Init puts on that tile.
        data->LifeCount = AddLives(data->LifeCount, 1);
        LifeChanged();
        Announce(ProgressHooks::RewardLife, 1, false);
    } else {
        const int gold = lsReward[static_cast<std::size_t>(p)];
        data->Gold = SaturatingAdd(data->Gold, gold);
        // The seventh day pays a life on top of its gold, and the last argument of Announce tells
        // the reward display to show it too.
        if (p == 6) {
            data->LifeCount = AddLives(data->LifeCount, 1);
            LifeChanged();
        }
        GoldChanged();
        Announce(ProgressHooks::RewardGold, gold, p == 6);
    }
    // Saving comes after the payout, so the count, the date and the reward are stored together.
    Database::SaveData();
    // Recomputes `canClaim` from the new date and moves the highlight and the claim listener
    // along.
    Init();
    // Called without a check because this route starts with an empty body and does nothing until
    // the menus fill it.
    MetaRoutes::Current().updateMainScreenNotification();
}

void PopupDailyReward::ButtonAds() {
    AudioAssistant::Shot(TYPE_SOUND::TOUCH);
    OnSkip();
}

void PopupDailyReward::OnSkip() {
    GameData* data = Record();
    if (!data) {
        return;
    }
    // Moves the last claim back a day, so one made today counts as yesterday's and the next reward
    // falls due at once: a claim on 5 June becomes 4 June. DailyRewardCount is untouched, so the
    // place in the week is kept and the reward still has to be claimed by hand.
    data->TimeClaimDailyReward = data->TimeClaimDailyReward.AddDays(-1);
    Database::SaveData();
    Init();
}

} // namespace game
