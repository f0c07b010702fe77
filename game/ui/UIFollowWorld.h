#pragma once

#include "engine/object/Component.h"
#include "engine/object/Handle.h"

namespace engine {
class Camera2D;
class Text;
class Transform;
} // namespace engine

namespace game {

/// Keeps a name label over a world object; the game only records its target and camera.
class UIFollowWorld : public engine::Cloneable<UIFollowWorld> {
public:
    engine::Handle<engine::Transform> myTrans;
    engine::Handle<engine::Transform> target;
    engine::Handle<engine::Text> nameLb;
    /// The scene's camera, once RegisterTarget ran.
    engine::Camera2D* cam = nullptr;

    void RegisterTarget();

    /// The fields a prefab sets, by name; reading a prefab and OnCloned both walk this list.
    template <class Field> void Fields(Field&& field) {
        field("target", target);
        field("nameLb", nameLb);
    }
    void OnCloned(const engine::CloneMap& map) override;

protected:
    void OnEnable() override;
};

} // namespace game
