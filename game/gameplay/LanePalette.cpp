/*
 * Recolours the lane shapes when the colour-blind setting changes and gives them their own colours
 * back when it goes off. Awake records the shapes it finds with their starting colours. LateUpdate
 * compares the setting with the one last applied, and Apply writes from those records.
 */
#include "game/gameplay/LanePalette.h"

#include "engine/object/CloneMap.h"
#include "engine/object/GameObject.h"
#include "game/content/NoteGeometry.h"
#include "game/gameplay/MatchSettings.h"
#include "game/gameplay/ObjectMove.h"

#include <string>

namespace game {

void LanePalette::Awake() {
    parts.clear();
    for (int lane = 0; lane < static_cast<int>(NoteGeometry::LaneCount); ++lane) {
        const std::string name = "Lane" + std::to_string(lane);
        for (const std::string& path : {name, name + "/Receptor", name + "/Receptor/Rim"}) {
            engine::Transform* t = GetTransform().Find(path);
            engine::ShapeRenderer* shape =
                t ? t->GetGameObject().GetComponent<engine::ShapeRenderer>() : nullptr;
            if (shape) {
                parts.push_back({shape, lane, shape->color, shape->gradient.to});
            }
        }
    }
    // -1 equals neither 0 nor 1, so the next LateUpdate applies the setting even when it is off.
    applied = -1;
}

void LanePalette::LateUpdate() {
    const bool colourBlind = MatchSettings::Current().colourBlind;
    if (applied != static_cast<int>(colourBlind)) {
        Apply(colourBlind);
    }
}

void LanePalette::Apply(bool colourBlind) {
    applied = static_cast<int>(colourBlind);
    for (const Part& part : parts) {
        engine::ShapeRenderer* shape = part.shape.Get();
        if (!shape) {
            continue;
        }
        const engine::Color tint = ObjectMove::ColourBlindColor(static_cast<std::size_t>(part.lane));
        // The alpha comes from the record: a part recorded at 0.3 is tinted at 0.3.
        shape->color = colourBlind ? tint.WithAlpha(part.color.a) : part.color;
        shape->gradient.to = colourBlind ? tint.WithAlpha(part.gradientTo.a) : part.gradientTo;
    }
}

void LanePalette::OnCloned(const engine::CloneMap& map) {
    for (Part& part : parts) {
        part.shape = map.Remap(part.shape);
    }
}

} // namespace game
