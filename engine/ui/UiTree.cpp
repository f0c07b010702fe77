/*
 * Turns the object tree into a flat, ordered list of things to draw, each with its screen
 * transform, opacity, clip and input flags. CollectUiNodes sorts the root canvases and walks each
 * one downwards, handing state from parent to child. UiStateOf gets the state for a single object
 * by climbing to its root canvas instead. Both directions have to combine groups and masks by the
 * same rules, so a change to one usually needs the matching change in the other.
 */
#include "engine/ui/UiTree.h"

#include "engine/render/ActiveComponents.h"

#include "engine/object/GameObject.h"
#include "engine/object/World.h"
#include "engine/render/CanvasMesh.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>

namespace engine {
namespace {

// Applies one object's groups and mask to the state passed down to it.
void ApplyObject(const GameObject& go, const Affine2& worldToScreen, UiState& state) {
    for (const auto& c : go.Components()) {
        const auto* g = dynamic_cast<const CanvasGroup*>(c.get());
        if (!g || !g->IsEnabled() || g->IsBeingDestroyed()) {
            continue;
        }
        // Drops what the ancestors' groups passed down before this group's own values are applied.
        // Under a parent at 0.5, a group at 0.8 gives 0.4, or 0.8 when it ignores its parents. The
        // clip is left alone, so masks above still cut it.
        if (g->ignoreParentGroups) {
            state.alpha = 1;
            state.interactable = true;
            state.blocksRaycasts = true;
        }
        state.alpha *= g->GetAlpha();
        state.interactable = state.interactable && g->interactable;
        state.blocksRaycasts = state.blocksRaycasts && g->blocksRaycasts;
    }
    if (const auto* mask = go.GetComponent<RectMask>(); mask && mask->IsEnabled()) {
        if (const auto* rt = dynamic_cast<const RectTransform*>(&go.GetTransform())) {
            const Rect bounds = ScreenBounds(rt->GetRect(), LocalToWorld(*rt).Then(worldToScreen));
            // Nested masks can only shrink the clip. The first mask met sets it, as no clip at all
            // means unlimited rather than empty.
            state.clip = state.clip ? Rect::Intersect(*state.clip, bounds) : bounds;
        }
    }
}

// `state` is taken by value, so what this object adds reaches its descendants but not its
// siblings.
void Walk(const GameObject& go, const Canvas& canvas, const Affine2& worldToScreen, UiState state,
          std::vector<UiNode>& out) {
    if (!go.IsActiveInHierarchy()) {
        return;
    }
    // Done before the object's own graphics are listed, so its group and mask affect them as well
    // as the children.
    ApplyObject(go, worldToScreen, state);
    for (const auto& c : go.Components()) {
        auto* g = dynamic_cast<Graphic*>(c.get());
        if (g && g->IsEnabled() && !g->IsBeingDestroyed()) {
            out.push_back({g, nullptr, LocalToWorld(go.GetTransform()).Then(worldToScreen), state.alpha,
                           state.clip, state.interactable, state.blocksRaycasts});
            out.back().canvas = &canvas;
        }
        if (auto* m = dynamic_cast<const CanvasMesh*>(c.get()); m && c->IsEnabled()) {
            out.push_back({nullptr, m, LocalToWorld(go.GetTransform()).Then(worldToScreen), state.alpha,
                           state.clip, state.interactable, state.blocksRaycasts});
            out.back().canvas = &canvas;
        }
    }
    // Children follow their parent in the list and are therefore painted over it, and later
    // siblings over earlier ones.
    for (const Transform* child : go.GetTransform().Children()) {
        Walk(child->GetGameObject(), canvas, worldToScreen, state, out);
    }
}

} // namespace

// All four corners are mapped because a rotation can make any of them the extreme one. A 2×2
// square centred on the origin and turned by 45 degrees gets bounds from about -1.41 to 1.41 on
// both axes.
Rect ScreenBounds(const Rect& local, const Affine2& toScreen) {
    const Vector2 corners[4] = {toScreen.Apply(local.Min()), toScreen.Apply({local.XMax(), local.y}),
                                toScreen.Apply(local.Max()), toScreen.Apply({local.x, local.YMax()})};
    Vector2 lo = corners[0], hi = corners[0];
    for (const Vector2& p : corners) {
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    return Rect::FromMinMax(lo, hi);
}

void CollectUiNodes(World& world, std::vector<UiNode>& out) {
    // Kept between frames, and sorted in place: the draw walk runs every frame and must not allocate.
    thread_local std::vector<const Canvas*> canvases;
    canvases.clear();
    ForEachActiveComponent<Canvas>(world, [](const Canvas& c) {
        // Only root canvases start a walk. Objects under a nested canvas are reached through their
        // root, so starting there too would list them twice.
        if (c.IsRootCanvas()) {
            canvases.push_back(&c);
        }
    });
    auto before = [](const Canvas* a, const Canvas* b) {
        return a->sortingLayer != b->sortingLayer ? a->sortingLayer < b->sortingLayer
                                                  : a->sortingOrder < b->sortingOrder;
    };
    // Insertion sort: stable, and a frame has only a few root canvases.
    for (std::size_t i = 1; i < canvases.size(); ++i) {
        // The comparison is strict, so canvases with equal layer and order keep the order in which
        // they were found.
        for (std::size_t j = i; j > 0 && before(canvases[j], canvases[j - 1]); --j) {
            std::swap(canvases[j], canvases[j - 1]);
        }
    }
    for (const Canvas* canvas : canvases) {
        UiState state;
        state.canvas = canvas;
        Walk(canvas->GetGameObject(), *canvas, canvas->WorldToScreen(), state, out);
    }
}

UiState UiStateOf(const GameObject& object) {
    // Walked from the object up, so it needs no list of ancestors: alphas multiply and clips
    // intersect in any order, and a group that ignores its parents ends the groups' part.
    UiState state;
    for (const Transform* t = &object.GetTransform(); t; t = t->Parent()) {
        if (const auto* c = t->GetGameObject().GetComponent<Canvas>(); c && c->IsRootCanvas()) {
            state.canvas = c;
            break;
        }
    }
    // Without a root canvas there is no screen mapping, so the defaults are returned with a null
    // canvas.
    if (!state.canvas) {
        return state;
    }
    const Affine2 worldToScreen = state.canvas->WorldToScreen();
    bool groupsDone = false;
    for (const Transform* t = &object.GetTransform(); t; t = t->Parent()) {
        const GameObject& go = t->GetGameObject();
        for (const auto& c : go.Components()) {
            const auto* g = dynamic_cast<const CanvasGroup*>(c.get());
            if (groupsDone || !g || !g->IsEnabled() || g->IsBeingDestroyed()) {
                continue;
            }
            state.alpha *= g->GetAlpha();
            state.interactable = state.interactable && g->interactable;
            state.blocksRaycasts = state.blocksRaycasts && g->blocksRaycasts;
            // Once set, groups higher up are skipped, but the climb goes on because masks above
            // still clip.
            groupsDone = g->ignoreParentGroups;
        }
        if (const auto* mask = go.GetComponent<RectMask>(); mask && mask->IsEnabled()) {
            if (const auto* rt = dynamic_cast<const RectTransform*>(&go.GetTransform())) {
                const Rect bounds = ScreenBounds(rt->GetRect(), LocalToWorld(*rt).Then(worldToScreen));
                state.clip = state.clip ? Rect::Intersect(*state.clip, bounds) : bounds;
            }
        }
        // Tested after the canvas object's own groups and mask have been applied, so they count
        // too.
        if (&go == &state.canvas->GetGameObject()) {
            break;
        }
    }
    return state;
}

} // namespace engine
