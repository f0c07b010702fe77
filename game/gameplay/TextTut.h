#pragma once

#include "engine/object/Component.h"
#include "engine/object/Handle.h"
#include "game/gameplay/WorldLabel.h"

namespace game {

/// The drag hint under the target line: hidden while the pointer is held, shown again (after a
/// second) when it is lifted.
class TextTut : public engine::Cloneable<TextTut> {
public:
    /// The hint's text.
    engine::Handle<WorldLabel> txt;

    /// false: fades out over 0.2 s; true: from transparent, fades in over 0.5 s after 1 s.
    void SetActive(bool active);
    /// Points the references at the clone's own parts.
    /// The fields a prefab sets, by name; reading a prefab and OnCloned both walk this list.
    template <class Field> void Fields(Field&& field) { field("txt", txt); }
    void OnCloned(const engine::CloneMap& map) override;
};

} // namespace game
