/*
 * Shows one datable character with its backdrop and three outfit cards, and stores the outfit the
 * player picks. Opening the screen and stepping with the arrows both end in Init, which settles
 * the character and refills every part: a set CurrentCfg decides, and a null one leaves the choice
 * to charIndex. Card taps go through Select, which checks the wins, writes to the live record,
 * saves and redraws. Progress is looked up in that record at each use, so the cards follow changes
 * made elsewhere the next time they are filled.
 */
#include "game/screens/dating/DateScreen.h"

#include "game/content/ConfigManager.h"
#include "game/core/EnumText.h"
#include "game/gameplay/AudioAssistant.h"
#include "game/gameplay/Character.h"
#include "game/progress/Database.h"
#include "game/progress/GameManager.h"
#include "game/screens/dating/DateSkinItem.h"
#include "game/ui/GUIManager.h"
#include "game/ui/PanelParts.h"
#include "game/ui/PopupWarning.h"

#include "engine/skeleton/SkeletonGraphic.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

#include <algorithm>
#include <string>

namespace game {
namespace {

// Points into the manager's own Data and is null while there is no manager or no record, so
// callers fetch it at each use and check it.
GameData* LiveRecord() {
    GameManager* manager = Singleton<GameManager>::Instance();
    return manager && manager->Data ? &*manager->Data : nullptr;
}

} // namespace

void DateScreen::Show(const CharacterConfig* cfg) {
    GUIManager* gui = Singleton<GUIManager>::Instance();
    // A missing manager, no panel, or a panel of another type all end as null here, and the call
    // logs and leaves Instance alone.
    auto* panel = gui ? dynamic_cast<DateScreen*>(gui->NewPanel(UI_PANEL::DateScreen)) : nullptr;
    if (!panel) {
        engine::Log::Error("[DateScreen] no DateScreen panel to show (is panels/DateScreen.json loaded?)");
        return;
    }
    Instance = panel;
    // Set before OnAppear, because Init runs inside it and reads this to choose the character.
    panel->CurrentCfg = cfg;
    panel->OnAppear();
}

void DateScreen::Awake() {
    UIPanel::Awake();
    CloseButton = parts::Part<engine::Button>(*this, "Top/ButtonBack");
    nameLb = parts::Part<engine::Text>(*this, "Top/nameLb");
    BG = parts::Part<engine::SkeletonGraphic>(*this, "BG");
    character = parts::Part<Character>(*this, "Stage/character");
    parts::Bind(*this, "Stage/Next", [this] { Next(); });
    parts::Bind(*this, "Stage/Previous", [this] { Previous(); });
    items.clear();
    // The card's position is its outfit number throughout: card 2 shows outfit 2 and its taps
    // select outfit 2.
    for (int i = 0; i < 3; ++i) {
        const std::string card = "Items/Item" + std::to_string(i);
        items.push_back(parts::Part<DateSkinItem>(*this, card));
        // The card's own parts bind when it wakes, after this; so reach its buttons by path.
        parts::Bind(*this, card + "/unlockedGroup/btnUse", [this, i] { Select(i); });
        // The lock uses the same Select as the choose button; with too few wins, Select answers
        // with the warning.
        parts::Bind(*this, card + "/lockedGroup/btnLocked", [this, i] { Select(i); });
    }
}

void DateScreen::OnAppear(float dismissTimer) {
    // Init runs on every Show, also while the screen is up: the date popup may open it on another
    // character.
    UIPanel::OnAppear(dismissTimer);
    Init();
}

void DateScreen::OnDisappear() {
    UIPanel::OnDisappear();
    // Another panel may have become the open screen in the meantime; its handle must not be
    // cleared by this one.
    if (Instance.Get() == this) {
        Instance = nullptr;
    }
}

void DateScreen::RegisterEvent() {
    UIPanel::RegisterEvent();
    // A backListener of 0 means none is attached, so registering twice still gives one call per
    // tap.
    if (engine::Button* back = CloseButton.Get(); back && backListener == 0) {
        backListener = back->onClick.AddListener([this] { ButtonBack(); });
    }
}

void DateScreen::UnregisterEvent() {
    UIPanel::UnregisterEvent();
    if (engine::Button* back = CloseButton.Get(); back && backListener != 0) {
        back->onClick.RemoveListener(backListener);
    }
    backListener = 0;
}

CharacterData* DateScreen::CurrentData() const {
    GameData* record = LiveRecord();
    // GetCharData adds an entry for a character that has none, so even this lookup can change the
    // record. The pointer leads into the live record, and Select writes through it.
    return record && CurrentCfg ? &record->GetCharData(CurrentCfg->ID) : nullptr;
}

void DateScreen::Init() {
    // Without a catalogue the list from the last Init stays in use.
    if (ConfigManager* catalogue = Singleton<ConfigManager>::Instance()) {
        allDateChar = catalogue->ListDateCharacter();
    }
    if (allDateChar.empty()) {
        engine::Log::Error("[DateScreen] the catalogue has no character with CanDate and SkeletonData");
        return;
    }
    if (!CurrentCfg) {
        // The list may have become shorter since charIndex was set: index 4 with three characters
        // becomes 2. The empty case has already returned, so the upper bound is at least 0.
        charIndex = std::clamp(charIndex, 0, static_cast<int>(allDateChar.size()) - 1);
        CurrentCfg = allDateChar[static_cast<std::size_t>(charIndex)].get();
    } else {
        const Vexa_Character id = CurrentCfg->ID;
        // Matched by ID, so a config that is a different object for the same character still finds
        // its place in the list.
        auto found = std::find_if(allDateChar.begin(), allDateChar.end(),
                                  [id](const auto& c) { return c && c->ID == id; });
        if (found != allDateChar.end()) {
            charIndex = static_cast<int>(found - allDateChar.begin());
        } else {
            engine::Log::Warning(std::string("[DateScreen] ") + std::string(ToString(id)) +
                                 " cannot be dated; the arrows go on from the last character shown");
        }
    }
    CurrentData(); // a character seen for the first time gets its entry here, saved at once
    if (Character* view = character.Get()) {
        view->Init(CurrentCfg, 1, -1);
    }
    if (engine::Text* name = nameLb.Get()) {
        name->SetText(std::string(ToString(CurrentCfg->ID)));
    }
    if (engine::SkeletonGraphic* backdrop = BG.Get()) {
        backdrop->ClearState();
        backdrop->SetSkeletonData(CurrentCfg->BG);
        backdrop->Initialize(true);
        // Without backdrop art, or with art that has no "idle", no animation is started.
        if (CurrentCfg->BG && CurrentCfg->BG->FindAnimation("idle")) {
            backdrop->GetAnimationState().SetAnimation(0, "idle", true);
        }
    }
    InitAllItems();
}

void DateScreen::InitAllItems() {
    const CharacterData* data = CurrentData();
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (DateSkinItem* item = items[i].Get()) {
            item->Init(data, CurrentCfg, static_cast<int>(i));
        }
    }
}

void DateScreen::Select(int outfit) {
    CharacterData* data = CurrentData();
    if (!data) {
        return;
    }
    // Outfit 0 needs no wins. For the others, 4 wins bring the warning and 5 let the outfit be
    // worn.
    if (outfit > 0 && DateSkinItem::ProgressOf(*data, outfit) < DateSkinItem::Required) {
        PopupWarning::Show(LockedWarning, 2);
        return;
    }
    data->CurrentSelect = outfit;
    Database::SaveData();
    if (Character* view = character.Get()) {
        view->Init(CurrentCfg, 1, -1);
    }
    // Refilled after the change, so the chosen mark moves to the new card and the old one gets its
    // button back.
    InitAllItems();
}

void DateScreen::SelectBasic() {
    Select(0);
}

void DateScreen::SelectOutfit1() {
    Select(1);
}

void DateScreen::SelectOutfit2() {
    Select(2);
}

void DateScreen::Next() {
    const int count = static_cast<int>(allDateChar.size());
    // With three characters, index 2 goes to 0. An empty list also gives 0, and Init then logs and
    // stops.
    charIndex = charIndex + 1 >= count ? 0 : charIndex + 1;
    // Must be cleared first: Init would otherwise find the old character in the list and set
    // charIndex back to it.
    CurrentCfg = nullptr;
    Init();
}

void DateScreen::Previous() {
    const int count = static_cast<int>(allDateChar.size());
    // With three characters, index 0 goes to 2. An empty list gives -1, which the clamp in Init
    // turns back into 0 once there are characters.
    charIndex = charIndex <= 0 ? count - 1 : charIndex - 1;
    CurrentCfg = nullptr;
    Init();
}

void DateScreen::ButtonBack() {
    AudioAssistant::Shot(TYPE_SOUND::TOUCH);
    GoBack();
}

} // namespace game
