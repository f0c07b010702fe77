/*
 * Keeps the parent and child links of the hierarchy and converts between local and world space by
 * walking them. Only local values are stored; world values are worked out on each call, so moving
 * a parent needs no update of its children. A link is held on both sides, in the child's parent
 * pointer and the parent's child list, and the two must change together.
 */
#include "engine/object/Transform.h"

#include "engine/base/Assert.h"
#include "engine/object/GameObject.h"

#include <algorithm>

namespace engine {

// Parent and children are left out: a copy starts unlinked, and World::CloneTree builds the new
// links itself.
Transform::Transform(const Transform& other)
    : Component(other), localPosition(other.localPosition), localRotation(other.localRotation),
      localScale(other.localScale) {}

Transform::~Transform() {
    // Children are owned by the scene and destroyed with this object; only unlink here.
    for (Transform* child : children) {
        // Clears the pointer directly; calling Detach on the child would erase from the list being
        // walked.
        child->parent = nullptr;
    }
    Detach();
}

void Transform::Detach() {
    if (parent) {
        auto& siblings = parent->children;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
        parent = nullptr;
    }
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == parent) {
        return;
    }
    ENGINE_ASSERT(!newParent || (newParent != this && !newParent->IsChildOf(*this)),
                  "a transform cannot become a child of itself or of its own descendant");
    // World values depend on the old parent chain, so they must be read before Detach, as must the
    // active state that the final refresh compares with.
    const Vector3 worldPos = Position();
    const float worldRot = Rotation();
    const Vector3 worldScale = LossyScale();
    const bool wasActive = GetGameObject().IsActiveInHierarchy();

    Detach();
    if (newParent) {
        parent = newParent;
        newParent->children.push_back(this);
        GetGameObject().AdoptScene(newParent->GetGameObject());
    }
    if (worldPositionStays) {
        SetPosition(worldPos);
        SetRotation(worldRot);
        // World scale 2 under a parent of scale 4 becomes local 0.5. On an axis where the parent's
        // scale is zero, the world value is taken as the local one.
        const Vector3 parentScale = parent ? parent->LossyScale() : Vector3::One();
        auto safeDiv = [](float a, float b) { return b == 0 ? a : a / b; };
        localScale = {safeDiv(worldScale.x, parentScale.x), safeDiv(worldScale.y, parentScale.y),
                      safeDiv(worldScale.z, parentScale.z)};
    }
    GetGameObject().RefreshActiveInHierarchy(wasActive);
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= ChildCount()) {
        return nullptr;
    }
    return children[static_cast<std::size_t>(index)];
}

Transform* Transform::Find(std::string_view path) const {
    const auto slash = path.find('/');
    const std::string_view head = path.substr(0, slash);
    for (Transform* child : children) {
        if (child->GetGameObject().name == head) {
            if (slash == std::string_view::npos) {
                return child;
            }
            // "A/B" looks for B under a child named A; if that A has no B, the search goes on to
            // the next child with the same name.
            if (Transform* found = child->Find(path.substr(slash + 1))) {
                return found;
            }
        }
    }
    return nullptr;
}

int Transform::GetSiblingIndex() const {
    if (!parent) {
        return 0;
    }
    const auto& siblings = parent->children;
    return static_cast<int>(std::find(siblings.begin(), siblings.end(), this) - siblings.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (!parent) {
        return;
    }
    auto& siblings = parent->children;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    // Clamped after this transform has left the list. With three children SetAsLastSibling passes
    // 3, two remain, and 2 is the end position.
    index = std::clamp(index, 0, static_cast<int>(siblings.size()));
    siblings.insert(siblings.begin() + index, this);
}

void Transform::SetAsLastSibling() {
    if (parent) {
        SetSiblingIndex(parent->ChildCount());
    }
}

// The walk starts at this transform, so it counts as a child of itself.
bool Transform::IsChildOf(const Transform& ancestor) const {
    for (const Transform* t = this; t; t = t->parent) {
        if (t == &ancestor) {
            return true;
        }
    }
    return false;
}

Transform& Transform::Root() {
    Transform* t = this;
    while (t->parent) {
        t = t->parent;
    }
    return *t;
}

// Scale, then rotation, then offset. With scale 2, rotation 90 and position (10, 0), the local
// point (1, 0) becomes (2, 0), (0, 2) and finally (10, 2).
Vector3 Transform::ParentPointFromLocal(Vector3 local) const {
    const Vector2 rotated = Rotate({local.x * localScale.x, local.y * localScale.y}, localRotation);
    return {rotated.x + localPosition.x, rotated.y + localPosition.y,
            local.z * localScale.z + localPosition.z};
}

// Undoes ParentPointFromLocal in reverse order, so an override of one needs a matching override of
// the other. An axis scaled to zero has no inverse and gives 0.
Vector3 Transform::LocalPointFromParent(Vector3 p) const {
    const Vector2 unrotated = Rotate({p.x - localPosition.x, p.y - localPosition.y}, -localRotation);
    auto safeDiv = [](float a, float b) { return b == 0 ? 0.0f : a / b; };
    return {safeDiv(unrotated.x, localScale.x), safeDiv(unrotated.y, localScale.y),
            safeDiv(p.z - localPosition.z, localScale.z)};
}

Vector3 Transform::TransformPoint(Vector3 local) const {
    Vector3 p = local;
    for (const Transform* t = this; t; t = t->parent) {
        p = t->ParentPointFromLocal(p);
    }
    return p;
}

Vector3 Transform::InverseTransformPoint(Vector3 world) const {
    // Recursion reaches the root first, so the point is brought down one level at a time, opposite
    // to the order in TransformPoint.
    if (parent) {
        world = parent->InverseTransformPoint(world);
    }
    return LocalPointFromParent(world);
}

Vector3 Transform::Position() const {
    return parent ? parent->TransformPoint(localPosition) : localPosition;
}

void Transform::SetPosition(Vector3 worldPosition) {
    localPosition = parent ? parent->InverseTransformPoint(worldPosition) : worldPosition;
}

// Plain sum of degrees, not wrapped: 270 under 180 gives 450.
float Transform::Rotation() const {
    float r = localRotation;
    for (const Transform* t = parent; t; t = t->parent) {
        r += t->localRotation;
    }
    return r;
}

void Transform::SetRotation(float worldDegrees) {
    localRotation = worldDegrees - (parent ? parent->Rotation() : 0);
}

Vector3 Transform::LossyScale() const {
    Vector3 s = localScale;
    for (const Transform* t = parent; t; t = t->parent) {
        s = s.Scaled(t->localScale);
    }
    return s;
}

} // namespace engine
