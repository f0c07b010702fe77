#pragma once

#include "engine/base/Math.h"
#include "engine/ui/RectTransform.h"

#include <string>

namespace engine {

class GameObject;
class Transform;
class World;

/// Where a new UI object goes in its parent: anchors, pivot, anchored position and size delta
/// (defaults: a 100×100 rect centred in the parent).
struct UiPlacement {
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
    Vector2 position{0, 0};
    Vector2 sizeDelta{100, 100};

    /// Stretched over the whole parent, inset by `inset` pixels on every side.
    static UiPlacement Fill(float inset = 0) {
        return {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-2 * inset, -2 * inset}};
    }
    /// A fixed-size rect whose centre is `position` from the parent's anchor point `anchor`.
    static UiPlacement At(Vector2 anchor, Vector2 position, Vector2 size) {
        return {anchor, anchor, {0.5f, 0.5f}, position, size};
    }
};

/// A new UI object with a RectTransform under `parent`, placed as `placement` says.
GameObject& CreateUiObject(World& world, std::string name, Transform* parent,
                           const UiPlacement& placement = {});
/// The rect transform of a UI object (asserts that it has one).
RectTransform& RectOf(GameObject& object);

} // namespace engine
