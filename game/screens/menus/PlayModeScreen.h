#pragma once

#include "game/core/ContentIds.h"
#include "game/ui/UIPanel.h"

#include "engine/object/Handle.h"

#include <random>

namespace engine {
class Button;
}

namespace game {

/// Chooses how to play: free play, top hits, story mode or an endless run.
class PlayModeScreen : public engine::Cloneable<PlayModeScreen, UIPanel> {
public:
    /// The open screen, or null; set by Show, cleared when it disappears.
    static inline engine::Handle<PlayModeScreen> Instance;

    /// The back button; calls ButtonBack while the screen is shown.
    engine::Handle<engine::Button> CloseButton;
    /// Made interactable by every Init.
    engine::Handle<engine::Button> btnEndless;

    UI_PANEL GetID() const override { return UI_PANEL::PlayModeScreen; }
    static void Show();
    /// The appearance (unless already initialised), then Init.
    void OnAppear(float dismissTimer = 0) override;
    void OnDisappear() override;
    void RegisterEvent() override;
    void UnregisterEvent() override;

    void ButtonBack();
    void OnClickFreePlay();
    void OnClickTopHit();
    void OnClickStory();
    void OnClickEndless();
    /// Starts an endless match on a random song whose opponent can be dated, at NORMAL.
    void OnCompleteAds(int result);
    /// The endless start itself (what OnCompleteAds does), for callers without the screen.
    static void StartEndless();

    /// The endless draw: a song other than song 0 whose opponent can be dated, uniformly.
    static Vexa_Song DrawEndlessSong(std::mt19937& random);

protected:
    void Awake() override;

private:
    void Init();

    int backListener = 0;
};

} // namespace game
