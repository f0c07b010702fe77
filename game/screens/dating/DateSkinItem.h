#pragma once

#include "game/progress/CharacterData.h"
#include "game/ui/Forward.h"

#include <optional>

namespace game {

struct CharacterConfig;

/// One outfit card of the dating screen: locked, it tells how to earn the outfit and how far the
/// player is (bar and percent); unlocked, it shows either the chosen mark or the choose button.
class DateSkinItem : public engine::Cloneable<DateSkinItem> {
public:
    /// Wins needed for an outfit (5).
    static constexpr int Required = CharacterData::ProgressToUnlock;

    // Parts, bound by name when the card wakes.
    engine::Handle<engine::Image> ProgressBar;
    engine::Handle<engine::Text> progressText;
    engine::Handle<engine::GameObject> lockedGroup;
    engine::Handle<engine::GameObject> unlockedGroup;
    engine::Handle<engine::Text> questLb;
    engine::Handle<engine::GameObject> selected;
    engine::Handle<engine::Button> btnUse;
    /// Inside lockedGroup: tapping the lock asks for the outfit, which explains it is locked.
    engine::Handle<engine::Button> btnLocked;

    /// The character's progress as last shown; none before the first Init with a record.
    std::optional<CharacterData> myData;

    /// Shows outfit `index` (0 basic, 1 NORMAL outfit, 2 HARD outfit) of `cfg` for `data`; a null
    /// `data` leaves the card as it was.
    void Init(const CharacterData* data, const CharacterConfig* cfg, int index);

    /// The earning rule of outfit `index` with "{0}" replaced by `name`; "Default outfit" for 0.
    static std::string QuestText(int index, const std::string& name);
    /// `fill` (0..1) as a whole percent with at least two digits and a percent sign: "00%", "80%".
    static std::string PercentText(float fill);
    /// The counter that earns outfit `index` (0 for the basic outfit).
    static int ProgressOf(const CharacterData& data, int index);

protected:
    void Awake() override;
};

} // namespace game
