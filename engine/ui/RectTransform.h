#pragma once

#include "engine/object/Transform.h"
#include "engine/render/Rect.h"

namespace engine {

/// A transform for UI: a rectangle placed relative to its parent's rectangle.
///
/// `anchorMin`/`anchorMax` pick a region of the parent rect (0..1 from its bottom left); the
/// rectangle's size is that region's size plus `sizeDelta`, and its `pivot` (0..1 within itself)
/// sits at the point `pivot` of the region moved by `anchoredPosition`. Units are design pixels,
/// y up. The local position of the transform is the pivot's place in the parent, kept in step
/// when the parent's rectangle changes. A new rect transform starts at its parent's origin:
/// set its anchored position once it has a parent.
class RectTransform : public Cloneable<RectTransform, Transform> {
public:
    RectTransform() = default;

    Vector2 AnchorMin() const { return anchorMin; }
    Vector2 AnchorMax() const { return anchorMax; }
    Vector2 Pivot() const { return pivot; }
    Vector2 SizeDelta() const { return sizeDelta; }
    /// The pivot's offset from its anchor reference point, in the parent's space.
    Vector2 AnchoredPosition() const;

    void SetAnchorMin(Vector2 v);
    void SetAnchorMax(Vector2 v);
    /// Both anchors at once (default (0.5, 0.5) each: a fixed-size rect about the parent's centre).
    void SetAnchors(Vector2 min, Vector2 max);
    void SetPivot(Vector2 v);
    void SetSizeDelta(Vector2 v);
    void SetAnchoredPosition(Vector2 v);
    /// Sets the size along the anchors' span (sizeDelta is adjusted to give this size).
    void SetSize(Vector2 size);

    /// The rectangle in its own space: minimum corner relative to the pivot, and size.
    Rect GetRect() const;
    /// The parent's rectangle in the parent's space (a zero rect at the origin when the parent is
    /// not a rect transform).
    Rect ParentRect() const;
    /// Where the pivot's anchor reference lies in the parent's space.
    Vector2 AnchorReference() const;

private:
    template <class Fn> void Change(Fn&& fn);

    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
    Vector2 sizeDelta{100, 100};
};

} // namespace engine
