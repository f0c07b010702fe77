/*
 * Creates objects that carry a RectTransform and applies a placement to them; RectOf is the
 * checked way to get that transform back from an object.
 */
#include "engine/ui/UiFactory.h"

#include "engine/base/Assert.h"
#include "engine/object/GameObject.h"
#include "engine/object/World.h"

#include <memory>

namespace engine {

GameObject& CreateUiObject(World& world, std::string name, Transform* parent, const UiPlacement& p) {
    GameObject& go = world.CreateObject(std::move(name), std::make_unique<RectTransform>(), parent);
    RectTransform& rt = RectOf(go);
    rt.SetAnchors(p.anchorMin, p.anchorMax);
    rt.SetPivot(p.pivot);
    rt.SetSizeDelta(p.sizeDelta);
    // The parent was given at creation, so this position resolves against its rect. The setters
    // above preserve the anchored position, so their order does not affect the result.
    rt.SetAnchoredPosition(p.position);
    return go;
}

RectTransform& RectOf(GameObject& object) {
    auto* rt = dynamic_cast<RectTransform*>(&object.GetTransform());
    ENGINE_ASSERT(rt, "'" + object.Path() +
                          "' is not a UI object: create it with CreateUiObject or a RectTransform");
    return *rt;
}

} // namespace engine
