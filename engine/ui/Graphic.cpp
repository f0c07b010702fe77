#include "engine/ui/Graphic.h"

#include "engine/object/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiLayer.h"

namespace engine {

void Graphic::Awake() {
    // Graphics are on the UI layer unless put elsewhere on purpose: that is what the raycast sees.
    if (GetGameObject().layer == 0) {
        GetGameObject().layer = UiLayer();
    }
}

RectTransform* Graphic::GetRectTransform() const {
    return dynamic_cast<RectTransform*>(&GetTransform());
}

} // namespace engine
