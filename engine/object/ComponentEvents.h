#pragma once

#include "engine/object/Component.h"

namespace engine {

/// Delivers engine events to a component's protected hooks, for engine modules outside the
/// object model (physics reports contacts through it).
class ComponentEvents {
public:
    static void TriggerEnter(Component& c, Collider2D& other) { c.OnTriggerEnter2D(other); }
    static void TriggerExit(Component& c, Collider2D& other) { c.OnTriggerExit2D(other); }
};

} // namespace engine
