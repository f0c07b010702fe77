#pragma once

#include "game/core/ContentIds.h"
#include "game/core/Enums.h"
#include "game/ui/Forward.h"
#include "game/ui/UIPanel.h"

#include "engine/tween/TweenHandle.h"

namespace game {

class Character;
struct CharacterConfig;

/// Opens over the win screen after a NORMAL or HARD win with a datable partner: the partner in the
/// outfit of that difficulty, the bar moving on by the win just made, and either the outfit to
/// wear (earned) or how many wins are still missing with the way to the dating screen.
class PopupDate : public engine::Cloneable<PopupDate, UIPanel> {
public:
    /// The open popup, or null; set by Show, cleared when it disappears.
    static inline engine::Handle<PopupDate> Instance;
    /// Time the bar takes to move on by one win, in seconds.
    static constexpr float FillSeconds = 0.5f;
    /// What the popup says once the outfit is earned.
    static constexpr const char* UnlockedText = "New apprearance unlocked!";

    // Parts, bound by name when the popup wakes.
    engine::Handle<engine::Button> CloseButton;
    engine::Handle<Character> currentGirl;
    engine::Handle<engine::Image> progressBar;
    engine::Handle<engine::Text> explainText;
    engine::Handle<engine::Button> btnUse;
    engine::Handle<engine::Button> btnInfo;
    engine::Handle<engine::GameObject> inUse;

    /// Tint of the character once the outfit is earned (template field "on"; default white: as drawn).
    engine::Color on = engine::Color::White();
    /// Tint while it is locked (template field "off"; default a dark silhouette).
    engine::Color off = engine::Color::Hex(0x1c1236);

    /// The character; null before Show.
    const CharacterConfig* myGirl = nullptr;
    /// The outfit concerned: 1 (NORMAL) or 2 (HARD).
    int index = 1;

    UI_PANEL GetID() const override { return UI_PANEL::PopupDate; }
    /// Opens the popup for outfit `index` of `girl`.
    static void Show(Vexa_Character girl, int index);
    /// The base appearance (unless already shown), then Init.
    void OnAppear(float dismissTimer = 0) override;
    /// Base, then clears Instance.
    void OnDisappear() override;
    void RegisterEvent() override;
    void UnregisterEvent() override;

    /// Dresses the character, moves the bar on from (p-1)/5 to p/5 and shows the matching message.
    void Init();
    /// Opens the dating screen on this character, then closes.
    void GotoDate();
    /// Wears the outfit (saved at once), opens the dating screen on this character, then closes.
    void Use();

    /// The message for `remaining` wins still missing at `difficulty` NORMAL or HARD.
    static std::string MissingText(const std::string& name, int remaining, Difficult difficulty);
    /// The tint the character view draws with now.
    engine::Color CharacterTint() const;

protected:
    void Awake() override;

private:
    void SetTint(engine::Color tint);

    engine::TweenHandle fillTween;
    int closeListener = 0;
};

} // namespace game
