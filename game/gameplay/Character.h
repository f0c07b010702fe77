#pragma once

#include "engine/object/Component.h"
#include "engine/object/Handle.h"
#include "engine/skeleton/SkeletonGraphic.h"

#include <string>

namespace game {

struct CharacterConfig;

/// Shows one character of the catalogue as a skeleton in the UI, dressed as the save record
/// says: the boyfriend in the equipped boyfriend skin, a character that can be dated in the
/// outfit of its stage, anyone else in their default look.
class Character : public engine::Cloneable<Character> {
public:
    /// Scale of the boyfriend, whatever the direction.
    static constexpr float BoyfriendScale = 0.35f;

    /// The view that draws the character.
    engine::Handle<engine::SkeletonGraphic> skeleton;
    /// The character shown; null before the first Init.
    const CharacterConfig* MyCfg = nullptr;
    /// Outfit stage to wear; -1 (default) means the outfit the player selected.
    int stage = -1;

    /// Shows `cfg` facing `direction` (1, or -1 mirrored) at outfit `stage` (-1: the selected one).
    /// A null `cfg` leaves the view as it was.
    void Init(const CharacterConfig* cfg, float direction, int stage);
    /// The skin name for MyCfg at `stage`: "basic" for stage 0, else "outfit<n>".
    std::string GetSkin() const;
    /// Points the references at the clone's own parts.
    /// The fields a prefab sets, by name; reading a prefab and OnCloned both walk this list.
    template <class Field> void Fields(Field&& field) { field("skeleton", skeleton); }
    void OnCloned(const engine::CloneMap& map) override;
};

} // namespace game
