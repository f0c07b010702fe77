#include "engine/physics2d/Collider2D.h"

#include "engine/object/World.h"
#include "engine/physics2d/Physics2D.h"

namespace engine {

Collider2D::Collider2D(const Collider2D& other) : Component(other), isTrigger(other.isTrigger) {}

Collider2D::~Collider2D() = default;

void Collider2D::OnEnable() {
    ++enableCount;
    GetWorld().Service<Physics2D>().Register(*this);
}

void Collider2D::OnDisable() {
    if (Physics2D* physics = GetWorld().FindService<Physics2D>()) {
        physics->Unregister(*this);
    }
}

void Collider2D::OnDestroy() {
    // The last moment this collider exists: the other side must hear of the end now, since by
    // the next fixed step there is nothing left to pass to it.
    if (Physics2D* physics = GetWorld().FindService<Physics2D>()) {
        physics->EndContactsNow(*this);
    }
}

} // namespace engine
