#pragma once

#include "game/content/ContentCatalogue.h"
#include "game/progress/CharacterData.h"
#include "game/ui/UIPanel.h"

#include "engine/object/Handle.h"

#include <vector>

namespace engine {
class Button;
class SkeletonGraphic;
class Text;
} // namespace engine

namespace game {

class Character;
class DateSkinItem;

/// The dating screen: one datable character at a time, in the outfit the player chose, on its
/// own backdrop, with the three outfit cards; the arrows step through the characters.
class DateScreen : public engine::Cloneable<DateScreen, UIPanel> {
public:
    /// The open screen, or null; set by Show, cleared when it disappears.
    static inline engine::Handle<DateScreen> Instance;
    /// Shown for 2 s when a locked outfit is chosen.
    static constexpr const char* LockedWarning = "Outfit locked. Play more to unlock.";

    // Parts, bound by name when the screen wakes.
    /// The back button (named ButtonBack); calls ButtonBack while the screen is shown.
    engine::Handle<engine::Button> CloseButton;
    /// The backdrop, drawn from the character's BG art.
    engine::Handle<engine::SkeletonGraphic> BG;
    engine::Handle<Character> character;
    /// The outfit cards: 0 basic, 1 NORMAL outfit, 2 HARD outfit.
    std::vector<engine::Handle<DateSkinItem>> items;
    engine::Handle<engine::Text> nameLb;

    /// The character shown; null until Init picked one.
    const CharacterConfig* CurrentCfg = nullptr;
    /// The datable characters, from the catalogue (empty until the first Init).
    RecordList<CharacterConfig> allDateChar;
    /// Position of CurrentCfg in allDateChar; kept while this object lives (default 0).
    int charIndex = 0;

    UI_PANEL GetID() const override { return UI_PANEL::DateScreen; }
    /// Opens the screen on `cfg`, or on the character at charIndex when `cfg` is null.
    static void Show(const CharacterConfig* cfg);
    /// The base appearance (unless already shown), then Init.
    void OnAppear(float dismissTimer = 0) override;
    /// Base, then clears Instance.
    void OnDisappear() override;
    void RegisterEvent() override;
    void UnregisterEvent() override;

    /// Fills the screen for CurrentCfg (or allDateChar[charIndex] when null), creating and saving
    /// the character's progress entry when it has none.
    void Init();
    /// Refreshes the three cards from the current progress.
    void InitAllItems();
    /// The current character's progress entry in the live record; null without a record or character.
    CharacterData* CurrentData() const;

    /// Wears the basic outfit; saved at once.
    void SelectBasic();
    /// Wears the NORMAL outfit when earned, else the locked warning and no change.
    void SelectOutfit1();
    /// Wears the HARD outfit when earned, else the locked warning and no change.
    void SelectOutfit2();
    /// The next datable character, wrapping to the first.
    void Next();
    /// The previous datable character, wrapping to the last.
    void Previous();
    /// The touch sound, then back to the previous screen.
    void ButtonBack();

protected:
    void Awake() override;

private:
    void Select(int outfit);

    int backListener = 0;
};

} // namespace game
