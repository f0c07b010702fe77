/*
 * Drives the main menu: it shows gold, lives, the chosen character and the notification badges,
 * and opens the other screens and popups. Show fetches the panel and OnAppear runs Init, which
 * fills everything from the save record. After that, hub events keep gold and lives current
 * through UpdateGold and UpdateLife, while the badges are worked out only when UpdateNotification
 * is called. The badge rules are separate functions that get the record, and where needed the
 * time, as arguments, so they depend on no screen state. Update polls for one keyboard shortcut.
 */
#include "game/screens/menus/MainScreen.h"

#include "game/content/ConfigManager.h"
#include "game/core/EventGlobalManager.h"
#include "game/gameplay/AudioAssistant.h"
#include "game/progress/Database.h"
#include "game/progress/GameManager.h"
#include "game/progress/LocalCalendar.h"
#include "game/screens/dating/DateScreen.h"
#include "game/screens/menus/MenuActions.h"
#include "game/screens/menus/MenuParts.h"
#include "game/screens/menus/PlayModeScreen.h"
#include "game/screens/meta/dailyreward/PopupDailyReward.h"
#include "game/screens/meta/lives/PopupBuyLife.h"
#include "game/screens/meta/quests/PopupDailyQuest.h"
#include "game/screens/meta/settings/PopupSetting.h"
#include "game/screens/meta/wheel/PopupLuckyWheel.h"
#include "game/screens/shop/ShopScreen.h"
#include "game/ui/GUIManager.h"
#include "game/ui/PopupWarning.h"
#include "game/ui/Utils.h"

#include "engine/input/Input.h"
#include "engine/object/World.h"
#include "engine/platform/Platform.h"
#include "engine/skeleton/SkeletonGraphic.h"
#include "engine/ui/Text.h"

#include <algorithm>
#include <charconv>
#include <string>

namespace game {
namespace {

// Long enough to read the reason.
constexpr float UnsavedNoticeSeconds = 5.0f;

const GameData* Record() {
    return MenuActions::Record();
}

DateTime UnbiasedNow() {
    return DateTime::FromTimePoint(engine::Platform::Get().Unbiased().Now());
}

} // namespace

void MainScreen::Show() {
    GUIManager* gui = Singleton<GUIManager>::Instance();
    auto* panel = gui ? dynamic_cast<MainScreen*>(gui->NewPanel(UI_PANEL::MainScreen)) : nullptr;
    if (!panel) {
        engine::Log::Error("[MainScreen] no MainScreen panel to show");
        return;
    }
    // Set before OnAppear, so code that runs during the appearance already finds this panel
    // through Instance.
    Instance = panel;
    panel->OnAppear();
}

// Looks up the parts by path and binds the buttons. The paths must match the object names in the
// panel's template.
void MainScreen::Awake() {
    UIPanel::Awake();
    txtGold = FindPart<engine::Text>(*this, "Top/Gold/txtGold");
    txtLife = FindPart<engine::Text>(*this, "Top/Life/txtLife");
    girl = FindPart<engine::SkeletonGraphic>(*this, "Stage/girl");
    notiLogin = FindPartObject(*this, "Side/OnClickReward/notiLogin");
    notiLucky = FindPartObject(*this, "Side/OnClickLucky/notiLucky");
    notiQuest = FindPartObject(*this, "Side/OnClickQuest/notiQuest");
    BindButton(*this, "OnClickPlay", [this] { OnClickPlay(); });
    BindButton(*this, "Bottom/OnClickShop", [this] { OnClickShop(); });
    BindButton(*this, "Side/OnClickQuest", [this] { OnClickQuest(); });
    BindButton(*this, "Side/OnClickReward", [this] { OnClickReward(); });
    BindButton(*this, "Side/OnClickLucky", [this] { OnClickLucky(); });
    BindButton(*this, "Top/Life/OnClickBuyLife", [this] { OnClickBuyLife(); });
    BindButton(*this, "Top/OnClickSetting", [this] { OnClickSetting(); });
    BindButton(*this, "Bottom/OnClickDate", [this] { OnClickDate(); });
}

void MainScreen::OnAppear(float dismissTimer) {
    // Init runs once per appearance; a repeated call while the panel is initialised does nothing.
    if (isInited) {
        return;
    }
    UIPanel::OnAppear(dismissTimer);
    Init();
}

// Writes the gold directly, without the count-up that UpdateGold uses. Without a record the texts
// stay as they are.
void MainScreen::Init() {
    const GameData* data = Record();
    if (engine::Text* gold = txtGold.Get(); gold && data) {
        gold->SetText(std::to_string(data->Gold));
    }
    MenuActions::PlayMenuMusic();
    UpdateLife();
    UpdateNotification();
    ShowGirlfriend();
    // Comes last, so the notice opens once the screen behind it is filled. No notice means no
    // popup.
    if (std::optional<std::string> notice = Database::TakeUnsavedNotice()) {
        PopupWarning::Show(*notice, UnsavedNoticeSeconds);
    }
}

// Shows the skin stored as CurrentGF. If the record, the catalogue, the skin or the view is
// missing, the present picture stays.
void MainScreen::ShowGirlfriend() {
    const GameData* data = Record();
    ConfigManager* catalogue = Singleton<ConfigManager>::Instance();
    const SkinConfig* skin = data && catalogue ? catalogue->GetSkin(data->CurrentGF) : nullptr;
    engine::SkeletonGraphic* view = girl.Get();
    if (!skin || !view) {
        return;
    }
    // The order matters: the old state is cleared, the new skeleton data is set and initialised,
    // and only then is the looping idle animation started, on the state that belongs to the new
    // skeleton.
    view->ClearState();
    view->SetSkeletonData(skin->SkeletonData);
    view->Initialize(true);
    view->GetAnimationState().SetAnimation(0, "idle", true);
}

bool MainScreen::ShowsLucky(const GameData& data, const DateTime& now) {
    // Strictly more than the waiting time: at exactly LuckyWheelHours after the last recorded time
    // the badge is still off.
    return now - data.TimeLuckyWheel > std::chrono::hours(LuckyWheelHours);
}

bool MainScreen::ShowsLogin(const GameData& data, const DateTime& now) {
    // The same rule as the popup's: the player's local day of the year, not the year.
    return IsOtherLocalDay(now, data.TimeClaimDailyReward);
}

// One quest with status DONE is enough. An empty quest list gives false.
bool MainScreen::ShowsQuest(const GameData& data) {
    return std::any_of(data.QuestDatas.begin(), data.QuestDatas.end(),
                       [](const QuestData& q) { return q.Status == QuestStatus::DONE; });
}

void MainScreen::UpdateNotification() {
    const GameData* data = Record();
    if (!data) {
        return;
    }
    // Read once, so the wheel and login badges are judged at the same moment.
    const DateTime now = UnbiasedNow();
    if (engine::GameObject* badge = notiLucky.Get()) {
        badge->SetActive(ShowsLucky(*data, now));
    }
    if (engine::GameObject* badge = notiLogin.Get()) {
        badge->SetActive(ShowsLogin(*data, now));
    }
    if (engine::GameObject* badge = notiQuest.Get()) {
        badge->SetActive(ShowsQuest(*data));
    }
}

// Answers the gold event by animating from the number on the label to the balance in the record.
// After a purchase of 500 from 1200, the label still reads 1200 and runs to 700.
void MainScreen::UpdateGold() {
    engine::Text* gold = txtGold.Get();
    const GameData* data = Record();
    if (!gold || !data) {
        return;
    }
    const std::string& shown = gold->GetText();
    // The start value comes from the label because the record already holds the new balance. Text
    // that does not begin with a number leaves from at 0, since from_chars does not change it on
    // failure.
    int from = 0;
    std::from_chars(shown.data(), shown.data() + shown.size(), from);
    Utils::ChangeText(*gold, from, data->Gold, 1, 0);
}

void MainScreen::UpdateLife() {
    const GameData* data = Record();
    if (engine::Text* life = txtLife.Get(); life && data) {
        life->SetText(std::to_string(data->LifeCount));
    }
}

// Each listener added here needs its counterpart in UnregisterEvent, or the hub would go on
// calling a panel that has stopped listening.
void MainScreen::RegisterEvent() {
    UIPanel::RegisterEvent();
    if (EventGlobalManager* hub = Singleton<EventGlobalManager>::Instance()) {
        hub->OnUpdateGold.AddListener(this, &MainScreen::UpdateGold);
        hub->OnUpdateLife.AddListener(this, &MainScreen::UpdateLife);
    }
}

void MainScreen::UnregisterEvent() {
    UIPanel::UnregisterEvent();
    // Uses Existing instead of Instance, as FreePlayItem::OnDisable does, because the hub may
    // already be gone when the application quits.
    if (EventGlobalManager* hub = Singleton<EventGlobalManager>::Existing()) {
        hub->OnUpdateGold.RemoveListener(this, &MainScreen::UpdateGold);
        hub->OnUpdateLife.RemoveListener(this, &MainScreen::UpdateLife);
    }
}

void MainScreen::OnClickPlay() {
    AudioAssistant::Shot(TYPE_SOUND::CONFIRM);
    PlayModeScreen::Show();
}

void MainScreen::OnClickShop() {
    AudioAssistant::Shot(TYPE_SOUND::CONFIRM);
    ShopScreen::Show();
}

void MainScreen::OnClickQuest() {
    // Quests, daily reward and lucky wheel ask for the network first. When the check fails, the
    // handler ends before its sound and popup.
    if (!MenuActions::CheckNetwork()) {
        return;
    }
    AudioAssistant::Shot(TYPE_SOUND::CONFIRM);
    PopupDailyQuest::Show();
}

void MainScreen::OnClickReward() {
    if (!MenuActions::CheckNetwork()) {
        return;
    }
    AudioAssistant::Shot(TYPE_SOUND::TOUCH);
    PopupDailyReward::Show();
}

void MainScreen::OnClickLucky() {
    if (!MenuActions::CheckNetwork()) {
        return;
    }
    AudioAssistant::Shot(TYPE_SOUND::TOUCH);
    PopupLuckyWheel::Show(false);
}

void MainScreen::OnClickBuyLife() {
    AudioAssistant::Shot(TYPE_SOUND::TOUCH);
    PopupBuyLife::Show();
}

void MainScreen::OnClickSetting() {
    AudioAssistant::Shot(TYPE_SOUND::TOUCH);
    PopupSetting::Show();
}

void MainScreen::OnClickDate() {
    AudioAssistant::Shot(TYPE_SOUND::TOUCH);
    DateScreen::Show(nullptr);
}

// Polled on every update, so the cheap tests come first and the method normally ends without doing
// anything.
void MainScreen::Update() {
    GUIManager* gui = Singleton<GUIManager>::Instance();
    // With a popup open over this screen the shortcut is ignored, so the key cannot change screens
    // underneath it.
    if (!gui || gui->IsContainPopupInScreen(UI_PANEL::MainScreen)) {
        return;
    }
    // The dating screen's keyboard shortcut.
    if (GetWorld().Service<engine::Input>().GetKeyDown("a")) {
        DateScreen::Show(nullptr);
    }
}

} // namespace game
