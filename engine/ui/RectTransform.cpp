/*
 * Works out UI rectangles from anchors, pivot and size delta, asking up the parent chain on each
 * query instead of caching sizes. Besides those settings the pivot's local position is kept, and
 * the anchored position is that minus the anchor reference. Editing a setting would shift anchored
 * positions here and below, so the setters run the edit through Change, which records them first
 * and writes matching local positions afterwards.
 */
#include "engine/ui/RectTransform.h"

#include "engine/object/GameObject.h"

#include <vector>

namespace engine {
namespace {
Vector2 Mix(Vector2 a, Vector2 b, Vector2 t) {
    return {Lerp(a.x, b.x, t.x), Lerp(a.y, b.y, t.y)};
}
} // namespace

Rect RectTransform::ParentRect() const {
    const auto* p = dynamic_cast<const RectTransform*>(Parent());
    return p ? p->GetRect() : Rect{};
}

// With a parent 200 wide whose x starts at -100, anchors 0.25 and 0.75 lie at -50 and 50, and a
// pivot of 0.5 puts the reference at 0.
Vector2 RectTransform::AnchorReference() const {
    const Rect pr = ParentRect();
    const Vector2 aMin = pr.Min() + Vector2{anchorMin.x * pr.width, anchorMin.y * pr.height};
    const Vector2 aMax = pr.Min() + Vector2{anchorMax.x * pr.width, anchorMax.y * pr.height};
    return Mix(aMin, aMax, pivot);
}

Vector2 RectTransform::AnchoredPosition() const {
    return LocalPosition().xy() - AnchorReference();
}

Rect RectTransform::GetRect() const {
    const Rect pr = ParentRect();
    const Vector2 size{(anchorMax.x - anchorMin.x) * pr.width + sizeDelta.x,
                       (anchorMax.y - anchorMin.y) * pr.height + sizeDelta.y};
    return {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
}

namespace {
// Anchored positions of a subtree, parents before children.
void Capture(RectTransform& rt, std::vector<std::pair<RectTransform*, Vector2>>& out) {
    out.emplace_back(&rt, rt.AnchoredPosition());
    // A plain Transform ends the walk: rects below it see a zero parent rect, so this change
    // cannot move them.
    for (Transform* child : rt.Children()) {
        if (auto* c = dynamic_cast<RectTransform*>(child)) {
            Capture(*c, out);
        }
    }
}
} // namespace

template <class Fn> void RectTransform::Change(Fn&& fn) {
    // Every rect below keeps its anchored position across the change; local positions follow,
    // parents first, since a child's anchor reference depends on its parent's new rect.
    std::vector<std::pair<RectTransform*, Vector2>> placed;
    Capture(*this, placed);
    fn();
    for (auto& [rt, anchored] : placed) {
        // This writes the local position without going through Change, so it does not recurse.
        rt->SetAnchoredPosition(anchored);
    }
}

void RectTransform::SetAnchorMin(Vector2 v) {
    Change([&] { anchorMin = v; });
}
void RectTransform::SetAnchorMax(Vector2 v) {
    Change([&] { anchorMax = v; });
}
void RectTransform::SetAnchors(Vector2 min, Vector2 max) {
    Change([&] {
        anchorMin = min;
        anchorMax = max;
    });
}
void RectTransform::SetPivot(Vector2 v) {
    Change([&] { pivot = v; });
}
void RectTransform::SetSizeDelta(Vector2 v) {
    Change([&] { sizeDelta = v; });
}
void RectTransform::SetSize(Vector2 size) {
    const Rect pr = ParentRect();
    // Under a parent 200 wide with anchors 0 and 1, a size of 150 stores a delta of -50.
    SetSizeDelta(
        {size.x - (anchorMax.x - anchorMin.x) * pr.width, size.y - (anchorMax.y - anchorMin.y) * pr.height});
}
void RectTransform::SetAnchoredPosition(Vector2 v) {
    const Vector3 lp = LocalPosition();
    const Vector2 p = AnchorReference() + v;
    SetLocalPosition({p.x, p.y, lp.z});
}

} // namespace engine
