/*
 * Opens the screen for choosing a play mode and starts what the player picks. Show gets the panel
 * from the GUI manager, records it in Instance and calls OnAppear, which ends in Init. Free play
 * and top hits open the same screen with a different flag, and story opens its own. Endless goes
 * straight into a match: OnClickEndless passes through OnCompleteAds to StartEndless, which fills
 * the play context with a drawn song and then enters.
 */
#include "game/screens/menus/PlayModeScreen.h"

#include "game/content/ConfigManager.h"
#include "game/core/Context.h"
#include "game/core/GameRandom.h"
#include "game/gameplay/AudioAssistant.h"
#include "game/progress/GameManager.h"
#include "game/screens/menus/FreePlayScreen.h"
#include "game/screens/menus/MainScreen.h"
#include "game/screens/menus/MenuActions.h"
#include "game/screens/menus/MenuParts.h"
#include "game/screens/story/StoryModeScreen.h"
#include "game/ui/GUIManager.h"

#include "engine/ui/Button.h"

namespace game {

void PlayModeScreen::Show() {
    GUIManager* gui = Singleton<GUIManager>::Instance();
    auto* panel = gui ? dynamic_cast<PlayModeScreen*>(gui->NewPanel(UI_PANEL::PlayModeScreen)) : nullptr;
    if (!panel) {
        engine::Log::Error("[PlayModeScreen] no PlayModeScreen panel to show");
        return;
    }
    // Set before OnAppear, so code that runs during the appearance can already find the screen.
    Instance = panel;
    panel->OnAppear();
}

void PlayModeScreen::Awake() {
    UIPanel::Awake();
    CloseButton = FindPart<engine::Button>(*this, "Top/ButtonBack");
    BindButton(*this, "Modes/OnClickFreePlay", [this] { OnClickFreePlay(); });
    BindButton(*this, "Modes/OnClickTopHit", [this] { OnClickTopHit(); });
    BindButton(*this, "Modes/OnClickStory", [this] { OnClickStory(); });
    btnEndless = BindButton(*this, "Modes/OnClickEndless", [this] { OnClickEndless(); });
}

void PlayModeScreen::OnAppear(float dismissTimer) {
    if (isInited) {
        return;
    }
    UIPanel::OnAppear(dismissTimer);
    Init();
}

void PlayModeScreen::Init() {
    MenuActions::PlayMenuMusic();
    if (engine::Button* endless = btnEndless.Get()) {
        endless->interactable = true;
    }
}

void PlayModeScreen::OnDisappear() {
    UIPanel::OnDisappear();
    Instance = nullptr;
}

void PlayModeScreen::RegisterEvent() {
    UIPanel::RegisterEvent();
    // A listener id of 0 stands for none. The test keeps a second RegisterEvent from adding
    // ButtonBack twice, which would make one press act twice.
    if (engine::Button* back = CloseButton.Get(); back && backListener == 0) {
        backListener = back->onClick.AddListener([this] { ButtonBack(); });
    }
}

void PlayModeScreen::UnregisterEvent() {
    UIPanel::UnregisterEvent();
    if (engine::Button* back = CloseButton.Get(); back && backListener != 0) {
        back->onClick.RemoveListener(backListener);
    }
    // Cleared even when the button is gone, so a later RegisterEvent can add the listener again.
    backListener = 0;
}

void PlayModeScreen::ButtonBack() {
    AudioAssistant::Shot(TYPE_SOUND::TOUCH);
    MainScreen::Show();
}

void PlayModeScreen::OnClickFreePlay() {
    AudioAssistant::Shot(TYPE_SOUND::CONFIRM);
    Context::IsHot = false;
    FreePlayScreen::Show(false);
    MenuActions::LogPlayMode("Freeplay");
}

void PlayModeScreen::OnClickTopHit() {
    AudioAssistant::Shot(TYPE_SOUND::CONFIRM);
    Context::IsHot = true;
    FreePlayScreen::Show(true);
    MenuActions::LogPlayMode("TopHit");
}

void PlayModeScreen::OnClickStory() {
    AudioAssistant::Shot(TYPE_SOUND::CONFIRM);
    StoryModeScreen::Show();
    MenuActions::LogPlayMode("Story");
}

void PlayModeScreen::OnClickEndless() {
    AudioAssistant::Shot(TYPE_SOUND::CONFIRM);
    OnCompleteAds(0);
}

Vexa_Song PlayModeScreen::DrawEndlessSong(std::mt19937& random) {
    ConfigManager* catalogue = Singleton<ConfigManager>::Instance();
    const int count = catalogue ? static_cast<int>(catalogue->Songs.size()) : 0;
    // A missing catalogue counts as 0 songs and fails here too. With a count of 1 the range below
    // would be 1 to 0, which the distribution does not allow.
    ENGINE_ASSERT(count > 1, "the endless draw needs songs besides the tutorial in the catalogue");
    std::uniform_int_distribution<int> pick(1, count - 1);
    // The catalogue guarantees a song with a datable opponent among songs 1..N-1.
    while (true) {
        const auto id = static_cast<Vexa_Song>(pick(random));
        const SongConfig* song = catalogue->GetSong(id);
        const CharacterConfig* enemy = song ? song->EnemyData() : nullptr;
        // A song that does not qualify is drawn again, which keeps the rest equally likely: if
        // only 2, 5 and 7 of 1 to 9 qualify, each has one chance in three.
        if (enemy && enemy->CanDate) {
            return id;
        }
    }
}

void PlayModeScreen::OnCompleteAds(int result) {
    (void)result;
    StartEndless();
}

void PlayModeScreen::StartEndless() {
    std::mt19937& random = GameRandom::Engine(GameRandom::Stream::Menu);
    // Mode, song and difficulty must all be set before EnterMatch, which opens the match screen
    // from the context.
    Context::modePlay = MODE_PLAY::ENDLESS_MODE;
    Context::selectedSong = DrawEndlessSong(random);
    Context::selectedDiff = Difficult::NORMAL;
    MenuActions::EnterMatch();
    // Without a manager only the quest step is skipped; the match has already been entered.
    if (GameManager* manager = Singleton<GameManager>::Instance()) {
        manager->ProgressQuest(Vexa_DailyQuest::PlayUndress, 1, true);
    }
    MenuActions::LogPlayMode("Endless");
}

} // namespace game
