#pragma once

#include "engine/base/Math.h"
#include "engine/object/Component.h"

#include <vector>

namespace engine {

/// Place of a game object: parent, ordered children, and local position, z-rotation
/// (degrees, counter-clockwise) and scale. Every game object has exactly one.
class Transform : public Component {
public:
    Transform() = default;
    Transform(const Transform& other);
    ~Transform() override;

    Transform* Parent() const { return parent; }
    /// Moves this transform under `newParent` (null: a root), appended as its last child.
    /// With `worldPositionStays` the world position, rotation and scale are kept.
    void SetParent(Transform* newParent, bool worldPositionStays = true);
    const std::vector<Transform*>& Children() const { return children; }
    int ChildCount() const { return static_cast<int>(children.size()); }
    Transform* GetChild(int index) const;
    /// The first direct child named `name`, or a descendant when `name` is a path ("A/B").
    Transform* Find(std::string_view path) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    bool IsChildOf(const Transform& ancestor) const;
    Transform& Root();

    Vector3 LocalPosition() const { return localPosition; }
    void SetLocalPosition(Vector3 p) { localPosition = p; }
    float LocalRotation() const { return localRotation; }
    void SetLocalRotation(float degrees) { localRotation = degrees; }
    Vector3 LocalScale() const { return localScale; }
    void SetLocalScale(Vector3 s) { localScale = s; }

    /// World position.
    Vector3 Position() const;
    void SetPosition(Vector3 worldPosition);
    /// World z-rotation in degrees.
    float Rotation() const;
    void SetRotation(float worldDegrees);
    /// World scale (the product of the scales up the chain).
    Vector3 LossyScale() const;

    /// Local point to world.
    Vector3 TransformPoint(Vector3 local) const;
    /// World point to local.
    Vector3 InverseTransformPoint(Vector3 world) const;

    /// Position in the parent's space reached from this transform's local one.
    virtual Vector3 ParentPointFromLocal(Vector3 local) const;
    /// Local point from a point in the parent's space.
    virtual Vector3 LocalPointFromParent(Vector3 inParent) const;

private:
    friend class GameObject;
    void Detach();

    Transform* parent = nullptr;
    std::vector<Transform*> children;
    Vector3 localPosition;
    float localRotation = 0;
    Vector3 localScale = Vector3::One();
};

} // namespace engine
