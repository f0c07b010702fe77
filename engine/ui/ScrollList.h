#pragma once

#include "engine/object/CloneMap.h"

#include "engine/object/Component.h"
#include "engine/object/Handle.h"
#include "engine/ui/PointerHandler.h"
#include "engine/ui/RectTransform.h"

#include <vector>

namespace engine {

class GameObject;
class ScrollList;

/// Supplies a ScrollList's cells. Not owned by the list; a data source that is a component is
/// dropped by the list once it is destroyed.
class ScrollListDataSource {
public:
    virtual ~ScrollListDataSource() = default;
    /// How many cells the list has.
    virtual int CellCount() = 0;
    /// Height (vertical list) or width (horizontal) of cell `index`, in design pixels.
    virtual float CellSize(int index) = 0;
    /// The cell object for `index`: one from list.DequeueReusableCell() filled in again, or a new
    /// object with a RectTransform. The list parents, names ("Cell<index>") and places it.
    virtual GameObject& CellForIndex(ScrollList& list, int index) = 0;
};

/// A scrolling list that keeps only the cells in view alive and reuses the ones that scroll
/// out. Put it on a viewport object (with a RectMask and a raycast-target image for dragging in
/// empty space); the cells live under its "Content" child. It scrolls by drag, fling with
/// deceleration, and the mouse wheel.
class ScrollList : public Cloneable<ScrollList>, public PointerHandler {
public:
    enum class Axis { Vertical, Horizontal };

    ScrollList() = default;
    ScrollList(const ScrollList& other);

    Axis axis = Axis::Vertical;
    /// Gap between cells, design pixels (default 0).
    float spacing = 0;
    /// Space before the first cell and after the last, design pixels (default 0).
    float padding = 0;
    /// Share of the fling speed kept after one second (default 0.135).
    float decelerationRate = 0.135f;
    /// Design pixels scrolled per wheel step (default 60).
    float wheelStep = 60;

    /// Where the cells come from; null empties the list at the next reload.
    void SetDataSource(ScrollListDataSource* source);
    /// Forgets every cell, asks the data source again and scrolls to the start.
    void ReloadData();
    /// A cell that scrolled out of view, to be filled in again; null when none is waiting.
    GameObject* DequeueReusableCell();

    /// How far the list is scrolled from its start, design pixels.
    float GetScrollOffset() const { return offset; }
    /// Scrolls to `value` (clamped to the content), stopping any fling.
    void SetScrollOffset(float value);
    /// Scrolls so cell `index` starts at the top (or left) edge, as far as the content allows.
    void ScrollToIndex(int index);
    float ContentSize() const;
    float ViewportSize() const;
    /// The live cell of `index`, or null when it is not in view.
    GameObject* CellAt(int index) const;
    /// Cells alive in view now.
    int VisibleCellCount() const { return static_cast<int>(visible.size()); }
    /// The content object the cells live under.
    RectTransform* Content() const { return content.Get(); }
    bool IsFlinging() const { return velocity != 0; }

    bool HandlesDrag() const override { return true; }
    bool HandlesScroll() const override { return true; }
    void OnBeginDrag(const PointerEventData& e) override;
    void OnDrag(const PointerEventData& e) override;
    void OnEndDrag(const PointerEventData& e) override;
    void OnScroll(float delta) override;

    /// A clone points at its own content and data source and starts without cells.
    void OnCloned(const CloneMap& map) override;

protected:
    void Awake() override;
    void Update() override;

private:
    struct Live {
        int index;
        Handle<GameObject> cell;
    };
    ScrollListDataSource* Source() const;
    void EnsureContent();
    void Layout();
    void Place(GameObject& cell, int index);
    float MaxOffset() const;

    ScrollListDataSource* source = nullptr;
    Handle<Component> sourceComponent; // set when the source is a component
    bool sourceIsComponent = false;
    Handle<RectTransform> content;
    std::vector<float> starts; // offset of each cell from the content start
    std::vector<float> sizes;
    std::vector<Live> visible;
    std::vector<Handle<GameObject>> pool;
    float offset = 0;
    float velocity = 0; // design pixels a second, along the offset
    bool dragging = false;
};

} // namespace engine
