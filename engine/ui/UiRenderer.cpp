/*
 * Draws the canvases as an overlay of the world's scene renderer. The constructor registers a
 * callback into Draw, which gathers a flat node list through CollectUiNodes and paints it in that
 * order. Draw then readies the texts under hidden roots registered with KeepReady. The overlay id
 * ties the registration to this object's life, because the callback captures `this`.
 */
#include "engine/ui/UiRenderer.h"

#include "engine/render/CanvasMesh.h"
#include "engine/render/Painter.h"
#include "engine/render/SceneRenderer.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <algorithm>

namespace engine {

UiRenderer::UiRenderer(World& world_) : world(world_) {
    overlayId = world.Service<SceneRenderer>().AddOverlay(OverlayOrder, [this](Painter& p) { Draw(p); });
}

UiRenderer::~UiRenderer() {
    // Looked up with a null test, since the scene renderer may already be gone when this service
    // is destroyed.
    if (auto* renderer = world.FindService<SceneRenderer>()) {
        renderer->RemoveOverlay(overlayId);
    }
}

void UiRenderer::Draw(Painter& painter) {
    nodes.clear();
    CollectUiNodes(world, nodes);
    for (const UiNode& node : nodes) {
        if (node.alpha <= 0 || (node.clip && (node.clip->width <= 0 || node.clip->height <= 0))) {
            continue;
        }
        if (node.mesh) {
            painter.SetClip(node.clip);
            node.mesh->DrawInCanvas(painter, node.toScreen, node.alpha);
            continue;
        }
        const RectTransform* rt = node.graphic->GetRectTransform();
        if (!rt) {
            continue;
        }
        painter.SetClip(node.clip);
        node.graphic->Draw({painter, node.toScreen, rt->GetRect(), node.alpha});
    }
    // The clip set for the last node must not carry over to whatever the painter draws next.
    painter.SetClip(std::nullopt);
    std::erase_if(kept, [](const Handle<GameObject>& h) { return !h.Get(); });
    for (const Handle<GameObject>& root : kept) {
        // Roots that are active are left out here; hidden ones get no nodes from the walk, so
        // their texts need this pass.
        if (const GameObject* go = root.Get(); go && !go->IsActiveInHierarchy()) {
            Prepare(go->GetTransform(), painter);
        }
    }
}

void UiRenderer::KeepReady(const GameObject& root) {
    const Handle<GameObject> handle(const_cast<GameObject*>(&root));
    if (std::find(kept.begin(), kept.end(), handle) == kept.end()) {
        kept.push_back(handle);
    }
}

void UiRenderer::Prepare(const Transform& t, Painter& painter) {
    // A walk of its own rather than Text::PrepareAll, whose list of texts is made afresh each call.
    if (const Text* text = t.GetGameObject().GetComponent<Text>()) {
        text->Prepare(painter);
    }
    for (const Transform* child : t.Children()) {
        Prepare(*child, painter);
    }
}

} // namespace engine
