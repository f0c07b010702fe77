/*
 * Shows a long list through a small set of cell objects. ReloadData measures the cells into the
 * matching arrays starts and sizes, then calls Layout, which moves the content by offset, pools
 * cells that left the view and asks the source for those that entered. Dragging, flinging and the
 * wheel change offset and call Layout again. Sizes are not measured again before the next
 * ReloadData, so changed data needs that call.
 */
#include "engine/ui/ScrollList.h"

#include "engine/base/Assert.h"
#include "engine/object/GameObject.h"
#include "engine/object/World.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

namespace engine {

ScrollList::ScrollList(const ScrollList& other)
    : Cloneable<ScrollList>(other), PointerHandler(other), axis(other.axis), spacing(other.spacing),
      padding(other.padding), decelerationRate(other.decelerationRate), wheelStep(other.wheelStep) {}

void ScrollList::Awake() {
    EnsureContent();
}

void ScrollList::EnsureContent() {
    if (content) {
        return;
    }
    if (Transform* found = GetTransform().Find("Content")) {
        // A child of that name without a RectTransform gives null here, and a new content object
        // is then made.
        content = dynamic_cast<RectTransform*>(found);
    }
    if (!content) {
        GameObject& go =
            GetWorld().CreateObject("Content", std::make_unique<RectTransform>(), &GetTransform());
        content = dynamic_cast<RectTransform*>(&go.GetTransform());
    }
}

void ScrollList::SetDataSource(ScrollListDataSource* s) {
    source = s;
    auto* c = dynamic_cast<Component*>(s);
    // A null handle alone could mean either a source that is no component or a component since
    // destroyed; the flag lets Source() tell them apart.
    sourceIsComponent = c != nullptr;
    sourceComponent = c;
}

ScrollListDataSource* ScrollList::Source() const {
    if (sourceIsComponent && !sourceComponent) {
        return nullptr; // the component behind it was destroyed
    }
    return source;
}

float ScrollList::ViewportSize() const {
    const auto* rt = dynamic_cast<const RectTransform*>(&GetTransform());
    if (!rt) {
        return 0;
    }
    const Rect r = rt->GetRect();
    return axis == Axis::Vertical ? r.height : r.width;
}

// With padding 10, spacing 5 and two cells of 40, the starts are 10 and 55 and the content is 55 +
// 40 + 10 = 105; no spacing follows the last cell.
float ScrollList::ContentSize() const {
    return starts.empty() ? 0 : starts.back() + sizes.back() + padding;
}

float ScrollList::MaxOffset() const {
    return std::max(ContentSize() - ViewportSize(), 0.0f);
}

void ScrollList::ReloadData() {
    EnsureContent();
    // Pooling the live cells before the list is cleared lets the Layout below reuse them for the
    // new data.
    for (Live& live : visible) {
        if (GameObject* go = live.cell.Get()) {
            go->SetActive(false);
            pool.emplace_back(go);
        }
    }
    visible.clear();
    starts.clear();
    sizes.clear();
    if (ScrollListDataSource* s = Source()) {
        const int n = std::max(s->CellCount(), 0);
        float at = padding;
        for (int i = 0; i < n; ++i) {
            // Clamping at zero keeps the starts in ascending order while spacing is not negative,
            // which the binary searches in Layout rely on.
            const float size = std::max(s->CellSize(i), 0.0f);
            starts.push_back(at);
            sizes.push_back(size);
            at += size + spacing;
        }
    }
    offset = 0;
    velocity = 0;
    Layout();
}

// Takes the most recently pooled cell first and throws away handles whose object is gone or going.
// The cell comes back inactive; Layout switches it on once it is placed.
GameObject* ScrollList::DequeueReusableCell() {
    while (!pool.empty()) {
        Handle<GameObject> h = pool.back();
        pool.pop_back();
        if (GameObject* go = h.Get(); go && !go->IsBeingDestroyed()) {
            return go;
        }
    }
    return nullptr;
}

void ScrollList::SetScrollOffset(float value) {
    velocity = 0;
    offset = std::clamp(value, 0.0f, MaxOffset());
    Layout();
}

void ScrollList::ScrollToIndex(int index) {
    if (index >= 0 && index < static_cast<int>(starts.size())) {
        // Taking off the padding gives cell 0 offset 0 and leaves that much room before any other
        // cell: a start of 55 with padding 10 scrolls to 45.
        SetScrollOffset(starts[static_cast<std::size_t>(index)] - padding);
    }
}

GameObject* ScrollList::CellAt(int index) const {
    for (const Live& live : visible) {
        if (live.index == index) {
            return live.cell.Get();
        }
    }
    return nullptr;
}

void ScrollList::Place(GameObject& cell, int index) {
    auto* rt = dynamic_cast<RectTransform*>(&cell.GetTransform());
    ENGINE_ASSERT(rt, "a ScrollList cell needs a RectTransform: make it with "
                      "world.CreateObject(name, std::make_unique<RectTransform>(), parent)");
    const auto i = static_cast<std::size_t>(index);
    // A size delta of 0 across the list makes the cell fill the content's width. Y points up, so a
    // cell starting at 55 is placed at -55 from the top edge.
    if (axis == Axis::Vertical) {
        rt->SetAnchors({0, 1}, {1, 1});
        rt->SetPivot({0.5f, 1});
        rt->SetSizeDelta({0, sizes[i]});
        rt->SetAnchoredPosition({0, -starts[i]});
    } else {
        rt->SetAnchors({0, 0}, {0, 1});
        rt->SetPivot({0, 0.5f});
        rt->SetSizeDelta({sizes[i], 0});
        rt->SetAnchoredPosition({starts[i], 0});
    }
}

void ScrollList::Layout() {
    RectTransform* c = content.Get();
    if (!c) {
        return;
    }
    if (axis == Axis::Vertical) {
        c->SetAnchors({0, 1}, {1, 1});
        c->SetPivot({0.5f, 1});
        c->SetSizeDelta({0, ContentSize()});
        // Moving the content up by the offset brings later cells into the viewport.
        c->SetAnchoredPosition({0, offset});
    } else {
        c->SetAnchors({0, 0}, {0, 1});
        c->SetPivot({0, 0.5f});
        c->SetSizeDelta({ContentSize(), 0});
        c->SetAnchoredPosition({-offset, 0});
    }
    // Cells in view: those that overlap [offset, offset + viewport).
    const float view = ViewportSize();
    const int n = static_cast<int>(starts.size());
    // Finds the last cell starting at or before the offset; inside the leading padding that gives
    // -1, raised to 0. The loop then skips cells that have already ended. With starts 10 and 55,
    // sizes 40 and offset 52, it lands on cell 0, which ends at 50, and moves on to cell 1.
    int first = static_cast<int>(std::upper_bound(starts.begin(), starts.end(), offset) - starts.begin()) - 1;
    first = std::max(first, 0);
    while (first < n &&
           starts[static_cast<std::size_t>(first)] + sizes[static_cast<std::size_t>(first)] <= offset) {
        ++first;
    }
    // Finds the last cell starting strictly before the far edge, so one that starts exactly on it
    // stays out. An empty list gives -1 and the fill loop does not run.
    int last =
        static_cast<int>(std::lower_bound(starts.begin(), starts.end(), offset + view) - starts.begin()) - 1;
    last = std::min(last, n - 1);

    // Recycle first, so the cells asked for next can reuse what just left.
    std::erase_if(visible, [&](Live& live) {
        GameObject* go = live.cell.Get();
        if (go && live.index >= first && live.index <= last) {
            return false;
        }
        if (go) {
            go->SetActive(false);
            pool.emplace_back(go);
        }
        return true;
    });
    ScrollListDataSource* s = Source();
    if (!s) {
        return;
    }
    for (int i = first; i <= last; ++i) {
        // A cell still live is kept as it is and the source is not asked for it again.
        if (CellAt(i)) {
            continue;
        }
        GameObject& cell = s->CellForIndex(*this, i);
        // Parenting must come before Place, because anchored positions are resolved against the
        // parent's rect.
        if (cell.GetTransform().Parent() != c) {
            cell.GetTransform().SetParent(c, false);
        }
        cell.name = "Cell" + std::to_string(i);
        Place(cell, i);
        cell.SetActive(true);
        visible.push_back({i, cell});
    }
}

void ScrollList::OnBeginDrag(const PointerEventData&) {
    dragging = true;
    velocity = 0;
}

void ScrollList::OnDrag(const PointerEventData& e) {
    // The content follows the finger: dragging up (vertical) or left (horizontal) scrolls on.
    const float before = offset;
    // A delta of -12 along the axis adds 12 to the offset.
    offset = std::clamp(offset + (axis == Axis::Vertical ? -e.delta.y : -e.delta.x), 0.0f, MaxOffset());
    // Unscaled time keeps the speed independent of the game's time scale.
    const float dt = GetWorld().GetTime().UnscaledDeltaTime();
    // From rest, 12 pixels in 0.016 s is 750 a second, and the blend stores 450. The distance is
    // taken after clamping, so pushing against an end pulls the speed towards 0. A zero dt is
    // skipped to avoid dividing by it.
    if (dt > 0) {
        // Smoothed, so one uneven frame does not decide the fling.
        velocity = Lerp(velocity, (offset - before) / dt, 0.6f);
    }
    Layout();
}

void ScrollList::OnEndDrag(const PointerEventData&) {
    dragging = false;
}

void ScrollList::OnScroll(float delta) {
    // A positive step scrolls back towards the start: from offset 100, a delta of 1 with the
    // default step gives 40. It also stops a fling.
    SetScrollOffset(offset - delta * wheelStep);
}

void ScrollList::Update() {
    if (dragging || velocity == 0) {
        return;
    }
    const float dt = GetWorld().GetTime().UnscaledDeltaTime();
    offset += velocity * dt;
    // The power makes the slowdown independent of frame rate: at 0.135, half a second keeps about
    // 0.37 of the speed however many frames it took.
    velocity *= std::pow(decelerationRate, dt);
    if (offset <= 0 || offset >= MaxOffset()) {
        offset = std::clamp(offset, 0.0f, MaxOffset());
        velocity = 0;
    }
    // The decay alone only approaches zero, so a slow fling is cut off here; otherwise Layout
    // would keep running for invisible movement.
    if (std::abs(velocity) < 1) {
        velocity = 0;
    }
    Layout();
}

void ScrollList::OnCloned(const CloneMap& map) {
    content = map.Remap(content);
    sourceComponent = map.Remap(sourceComponent);
    if (sourceIsComponent) {
        source = dynamic_cast<ScrollListDataSource*>(sourceComponent.Get());
    }
    // The original's cells were copied along as children of the content; the clone builds its own.
    visible.clear();
    pool.clear();
}

} // namespace engine
