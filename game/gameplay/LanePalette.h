#pragma once

#include "engine/base/Math.h"
#include "engine/object/Component.h"
#include "engine/object/Handle.h"
#include "engine/render/ShapeRenderer.h"

#include <vector>

namespace game {

/// Tints the lanes of the stage (children "Lane0", "Lane1"... with their "Receptor" and
/// "Receptor/Rim") in ObjectMove::ColourBlindColors while the colour-blind setting is on, and
/// back in their own colours when it is off; each part keeps its own opacity.
class LanePalette : public engine::Cloneable<LanePalette> {
public:
    /// Points the references at the clone's own parts.
    void OnCloned(const engine::CloneMap& map) override;

protected:
    void Awake() override;
    void LateUpdate() override;

private:
    struct Part {
        engine::Handle<engine::ShapeRenderer> shape;
        int lane = 0;
        engine::Color color;
        engine::Color gradientTo;
    };
    void Apply(bool colourBlind);

    std::vector<Part> parts;
    int applied = -1; // -1: not yet, else the setting last applied
};

} // namespace game
