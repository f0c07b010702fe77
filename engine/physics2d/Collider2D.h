#pragma once

#include "engine/object/Component.h"
#include "engine/physics2d/Bounds2D.h"

#include <cstdint>

namespace engine {

class Physics2D;

/// A 2D trigger shape. While it is enabled and its object is active it takes part in the
/// world's Physics2D, which reports contacts to the components of both objects through
/// OnTriggerEnter2D / OnTriggerExit2D. The object's `layer` decides what it meets (Layers).
class Collider2D : public Component {
public:
    Collider2D() = default;
    Collider2D(const Collider2D& other);
    ~Collider2D() override;

    /// The shape in world units, as of now.
    virtual Bounds2D WorldBounds() const = 0;

    /// Reports trigger contacts (default true). A pair of two non-trigger colliders reports
    /// nothing: the engine resolves no solid collisions.
    bool isTrigger = true;

protected:
    // Final: registration with Physics2D must follow the component's life exactly.
    void OnEnable() final;
    void OnDisable() final;
    void OnDestroy() final;

private:
    friend class Physics2D;
    int physicsIndex = -1;         // place in Physics2D's collider list while enabled
    std::uint32_t enableCount = 0; // tells a re-enabled collider from one that stayed enabled
};

} // namespace engine
