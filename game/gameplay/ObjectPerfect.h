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

/// The grade popup over the lanes: the match screen spawns one at (0, 3, 0) and shows it again
/// for every grade. It zooms in, holds and fades out, then goes back to the pool.
class ObjectPerfect : public engine::Cloneable<ObjectPerfect> {
public:
    static constexpr int Miss = 0;
    static constexpr int Good = 1;
    static constexpr int Perfect = 2;

    /// Draws the grade.
    engine::Handle<WorldLabel> image;
    /// The grade looks: 0 miss, 1 good, 2 perfect.
    std::array<GradeLook, 3> lsSprite{{{"MISS", engine::Color::Hex(0xff4d6d)},
                                       {"GOOD", engine::Color::Hex(0x4dd7ff)},
                                       {"PERFECT", engine::Color::Hex(0xffd23f)}}};

    /// Shows grade `state` (0-2): scale 3 → 1 in 0.2 s ("Flash"), fade in 0.2 s, fade out 0.7 s
    /// after 0.7 s, then back to the pool.
    void Setup(int state);
    /// Points the references at the clone's own parts.
    void OnCloned(const engine::CloneMap& map) override;
};

} // namespace game
