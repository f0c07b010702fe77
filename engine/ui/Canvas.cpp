/*
 * Lays out a root canvas to match the design space when it awakes, and maps world space to design
 * pixels.
 */
#include "engine/ui/Canvas.h"

#include "engine/base/Assert.h"
#include "engine/object/GameObject.h"
#include "engine/object/World.h"
#include "engine/render/DesignSpace.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiLayer.h"
#include "engine/ui/UiRenderer.h"

namespace engine {

void Canvas::Awake() {
    auto* rt = dynamic_cast<RectTransform*>(&GetTransform());
    ENGINE_ASSERT(rt, "a Canvas needs a RectTransform: create its object with "
                      "world.CreateObject(name, std::make_unique<RectTransform>(), parent)");
    // Layer 0 counts as not set; a layer chosen earlier is kept.
    if (GetGameObject().layer == 0) {
        GetGameObject().layer = UiLayer();
    }
    if (IsRootCanvas()) {
        // With both anchors at one point the size delta is the whole size, so the rect does not
        // stretch with a parent. A nested canvas skips this and keeps its own layout.
        rt->SetAnchors({0, 0}, {0, 0});
        rt->SetPivot({0.5f, 0.5f});
        rt->SetSizeDelta({DesignWidth, DesignHeight});
        rt->SetAnchoredPosition({DesignWidth / 2, DesignHeight / 2});
    }
    GetWorld().Service<UiRenderer>();
}

bool Canvas::IsRootCanvas() const {
    const Transform* parent = GetTransform().Parent();
    // The search starts at the parent's object so that this canvas is not found as its own
    // ancestor.
    return !parent || !parent->GetGameObject().GetComponentInParent<Canvas>();
}

Affine2 Canvas::WorldToScreen() const {
    const auto* rt = dynamic_cast<const RectTransform*>(&GetTransform());
    const Rect r = rt ? rt->GetRect() : Rect{-DesignWidth / 2, -DesignHeight / 2, DesignWidth, DesignHeight};
    // Canvas space is y up from the rect's bottom; the screen is y down from its top.
    const Affine2 canvasToScreen{1, 0, 0, -1, -r.x, r.YMax()};
    // With the centred 540×960 rect, local (-270, 480) lands on pixel (0, 0) and local (0, 0) on
    // (270, 480).
    return LocalToWorld(GetTransform()).Inverse().Then(canvasToScreen);
}

} // namespace engine
