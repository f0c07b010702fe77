#pragma once

#include "engine/input/Input.h"
#include "engine/object/Handle.h"
#include "engine/object/World.h"
#include "engine/ui/PointerHandler.h"
#include "engine/ui/UiTree.h"

#include <vector>

namespace engine {

class Component;

/// Routes the pointer to UI controls. Each frame, right after input is read, it raycasts the
/// canvases (topmost first) and sends presses, drags, clicks and wheel scrolling to the nearest
/// handling component at or above the hit graphic. A click fires on release over the control
/// that was pressed, unless the pointer started a drag handled by another control (a list).
class EventSystem final : public WorldService {
public:
    /// Pixels the pointer must move before a press becomes a drag (default 10).
    float dragThreshold = 10;

    explicit EventSystem(World& world);
    ~EventSystem() override;

    /// The topmost raycast-target graphic at `screen` (design pixels) on the UI layer, in a
    /// group that blocks raycasts and inside its clip; null when none.
    Graphic* Raycast(Vector2 screen);
    /// The pointer is over a UI raycast target now.
    bool IsPointerOverUI();
    /// The pointer went down on the UI and has not come up yet.
    bool IsPointerCapturedByUI() const {
        return static_cast<bool>(pressTarget) || static_cast<bool>(dragTarget);
    }

    enum class Handles { Press, Drag, Scroll };
    /// The first active component at or above `object` that handles `what` (null if none).
    static Component* FindHandler(const GameObject& object, Handles what);

private:
    void Process();
    PointerHandler* Press() const;
    PointerHandler* Drag() const;

    World& world;
    Input& input;
    int hookId;
    std::vector<UiNode> nodes;
    Handle<Component> pressTarget;
    Handle<Component> dragTarget;
    bool dragging = false;
    bool pressHover = false;
    Vector2 pressPosition;
    Vector2 lastPosition;
};

} // namespace engine
