/*
 * Records the component's own transform on enable and the world's camera on request.
 */
#include "game/ui/UIFollowWorld.h"

#include "engine/object/CloneMap.h"
#include "engine/object/FieldList.h"
#include "engine/object/Transform.h"
#include "engine/object/World.h"
#include "engine/render/Camera2D.h"
#include "engine/ui/Text.h"

namespace game {

void UIFollowWorld::OnEnable() {
    myTrans = &GetTransform();
}

void UIFollowWorld::RegisterTarget() {
    cam = &GetWorld().Service<engine::Camera2D>();
}

// myTrans is not in the Fields list, so OnEnable has to set it on the copy.
void UIFollowWorld::OnCloned(const engine::CloneMap& map) {
    engine::RemapReferences(*this, map);
}

} // namespace game
