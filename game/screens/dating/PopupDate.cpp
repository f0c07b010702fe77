/*
 * Shows the progress towards one outfit of one character and, once it is earned, lets the player
 * put it on. Show stores the character and outfit number, then appears, which leads to Init; Init
 * reads the live record, animates the bar and offers either the info button or the use button.
 * Both buttons lead to the dating screen on the same character, but Use first writes the outfit
 * into the record and saves it.
 */
#include "game/screens/dating/PopupDate.h"

#include "game/content/ConfigManager.h"
#include "game/core/Context.h"
#include "game/core/EnumText.h"
#include "game/gameplay/Character.h"
#include "game/progress/Database.h"
#include "game/progress/GameManager.h"
#include "game/screens/dating/DateScreen.h"
#include "game/ui/GUIManager.h"
#include "game/ui/PanelParts.h"

#include "engine/skeleton/SkeletonGraphic.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <string>

namespace game {
namespace {

GameData* LiveRecord() {
    GameManager* manager = Singleton<GameManager>::Instance();
    return manager && manager->Data ? &*manager->Data : nullptr;
}

void ShowPart(engine::Component* part, bool shown) {
    if (part) {
        part->GetGameObject().SetActive(shown);
    }
}

} // namespace

void PopupDate::Show(Vexa_Character girl, int index) {
    GUIManager* gui = Singleton<GUIManager>::Instance();
    auto* panel = gui ? dynamic_cast<PopupDate*>(gui->NewPanel(UI_PANEL::PopupDate)) : nullptr;
    if (!panel) {
        engine::Log::Error("[PopupDate] no PopupDate panel to show (is panels/PopupDate.json loaded?)");
        return;
    }
    Instance = panel;
    // The outfit number and the character are set before OnAppear, since Init reads both during
    // it.
    panel->index = index;
    ConfigManager* catalogue = Singleton<ConfigManager>::Instance();
    panel->myGirl = catalogue ? catalogue->GetCharacter(girl) : nullptr;
    panel->OnAppear();
}

void PopupDate::Awake() {
    UIPanel::Awake();
    CloseButton = parts::Part<engine::Button>(*this, "Box/CloseButton");
    currentGirl = parts::Part<Character>(*this, "Box/Stage/currentGirl");
    progressBar = parts::Part<engine::Image>(*this, "Box/Progress/progressBar");
    explainText = parts::Part<engine::Text>(*this, "Box/explainText");
    btnUse = parts::Bind(*this, "Box/btnUse", [this] { Use(); });
    btnInfo = parts::Bind(*this, "Box/btnInfo", [this] { GotoDate(); });
    inUse = parts::PartObject(*this, "Box/inUse");
}

void PopupDate::OnAppear(float dismissTimer) {
    UIPanel::OnAppear(dismissTimer);
    Init();
}

void PopupDate::OnDisappear() {
    UIPanel::OnDisappear();
    // Stops the fill animation from writing to the bar after the popup has gone.
    fillTween.Kill();
    if (Instance.Get() == this) {
        Instance = nullptr;
    }
}

void PopupDate::RegisterEvent() {
    UIPanel::RegisterEvent();
    // A closeListener of 0 means none is attached, so a repeated registration does not close twice
    // on one tap.
    if (engine::Button* close = CloseButton.Get(); close && closeListener == 0) {
        closeListener = close->onClick.AddListener([this] { UIPanel::Close(); });
    }
}

void PopupDate::UnregisterEvent() {
    UIPanel::UnregisterEvent();
    if (engine::Button* close = CloseButton.Get(); close && closeListener != 0) {
        close->onClick.RemoveListener(closeListener);
    }
    closeListener = 0;
}

std::string PopupDate::MissingText(const std::string& name, int remaining, Difficult difficulty) {
    // Anything but HARD gets the Normal wording. For "Kit", 2 and HARD the result is "Play with
    // Kit 2 times more in Hard Mode to unlock".
    const char* mode = difficulty == Difficult::HARD ? " times more in Hard Mode to unlock"
                                                     : " times more in Normal Mode to unlock";
    return "Play with " + name + " " + std::to_string(remaining) + mode;
}

engine::Color PopupDate::CharacterTint() const {
    const Character* view = currentGirl.Get();
    // White, which leaves colours unchanged, stands in while there is no view or skeleton.
    return view && view->skeleton ? view->skeleton->GetSkeleton().color : engine::Color::White();
}

void PopupDate::SetTint(engine::Color tint) {
    // The view builds a fresh skeleton on every Init, so the tint goes on after it.
    if (Character* view = currentGirl.Get(); view && view->skeleton) {
        view->skeleton->GetSkeleton().color = tint;
    }
}

void PopupDate::Init() {
    GameData* record = LiveRecord();
    // Returns before any part is touched, so the popup keeps whatever it showed before.
    if (!myGirl || !record) {
        engine::Log::Error("[PopupDate] no character or no player record to show");
        return;
    }
    if (Character* view = currentGirl.Get()) {
        view->Init(myGirl, 1, index);
    }
    const CharacterData& data = record->GetCharData(myGirl->ID);
    // Outfit 1 counts the wins in Progress1; every other index reads Progress2.
    const int p = index == 1 ? data.Progress1 : data.Progress2;
    constexpr float required = CharacterData::ProgressToUnlock;
    if (engine::Image* bar = progressBar.Get()) {
        // An animation still running from an earlier Init would overwrite the starting fill set
        // next.
        fillTween.Kill();
        // Starts one win back, so the player sees the latest win being added: with 3 of 5 the bar
        // runs from 0.4 to 0.6.
        bar->SetFillAmount(static_cast<float>(p - 1) / required);
        fillTween = engine::Tween::Fill(*bar, static_cast<float>(p) / required, FillSeconds)
                        .SetEase(engine::Ease::Linear);
    }
    const bool earned = p >= CharacterData::ProgressToUnlock;
    SetTint(earned ? on : off);
    if (earned) {
        if (engine::Text* text = explainText.Get()) {
            text->SetText(UnlockedText);
        }
    } else if (Context::selectedDiff == Difficult::NORMAL || Context::selectedDiff == Difficult::HARD) {
        // For a difficulty other than these two the text stays as it was.
        if (engine::Text* text = explainText.Get()) {
            // With 3 wins this asks for 2 more. The count comes from index but the mode name from
            // the selected difficulty, so the sentence fits only when the popup was opened with
            // the outfit belonging to that difficulty.
            text->SetText(MissingText(std::string(ToString(myGirl->ID)), CharacterData::ProgressToUnlock - p,
                                      Context::selectedDiff));
        }
    }
    // Exactly one of the two buttons is offered. The in-use mark is hidden again here, because Use
    // leaves it on.
    ShowPart(btnInfo.Get(), !earned);
    ShowPart(btnUse.Get(), earned);
    parts::SetShown(inUse, false);
}

void PopupDate::GotoDate() {
    // The character is handed over before the popup closes, and the worn outfit stays as it is.
    DateScreen::Show(myGirl);
    UIPanel::Close();
}

void PopupDate::Use() {
    if (GameData* record = LiveRecord(); record && myGirl) {
        // Makes no check of the wins: it relies on Init offering btnUse only once the outfit is
        // earned. The choice is written before the dating screen opens, because its cards read
        // CurrentSelect from the same record.
        record->GetCharData(myGirl->ID).CurrentSelect = index;
        Database::SaveData();
    }
    DateScreen::Show(myGirl);
    UIPanel::Close();
    // Swaps the button for the in-use mark; the next Init sets both afresh.
    ShowPart(btnUse.Get(), false);
    parts::SetShown(inUse, true);
}

} // namespace game
