#pragma once

#include "engine/object/Component.h"
#include "engine/object/Handle.h"
#include "game/gameplay/WorldLabel.h"

#include <array>
#include <string>

namespace game {

/// One grade's look: its word and colour.
struct GradeLook {
    std::string text;
    engine::Color color = engine::Color::White();
};

/// The grade word under the target line, never over the lanes the notes come down: the match
/// screen spawns one at (0, ShowY, 0) and shows it again for every grade. It pops in, holds
/// briefly and fades out (about half a second in all), then goes back to the pool.
class ObjectPerfect : public engine::Cloneable<ObjectPerfect> {
public:
    static constexpr int Miss = 0;
    static constexpr int Good = 1;
    static constexpr int Perfect = 2;
    /// Where the word stands: below the target (at y = -3) and its ring.
    static constexpr float ShowY = -3.78f;
    /// The pop: from this scale to 1 in PopSeconds; the fade out starts HoldSeconds after the
    /// grade and lasts FadeSeconds.
    static constexpr float PopScale = 1.4f;
    static constexpr float PopSeconds = 0.08f;
    static constexpr float HoldSeconds = 0.3f;
    static constexpr float FadeSeconds = 0.2f;

    /// Draws the grade.
    engine::Handle<WorldLabel> image;
    /// The grade looks: 0 miss, 1 good, 2 perfect.
    std::array<GradeLook, 3> lsSprite{{{"MISS", engine::Color::Hex(0xff4d6d)},
                                       {"GOOD", engine::Color::Hex(0x4dd7ff)},
                                       {"PERFECT", engine::Color::Hex(0xffd23f)}}};

    /// Shows grade `state` (0-2): scale PopScale → 1 and fade in over PopSeconds, fade out over
    /// FadeSeconds after HoldSeconds, then back to the pool.
    void Setup(int state);
    /// Points the references at the clone's own parts.
    /// The fields a prefab sets, by name; reading a prefab and OnCloned both walk this list.
    template <class Field> void Fields(Field&& field) { field("image", image); }
    void OnCloned(const engine::CloneMap& map) override;
};

} // namespace game
