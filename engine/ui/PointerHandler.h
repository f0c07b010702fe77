#pragma once

#include "engine/base/Math.h"

namespace engine {

/// Where the pointer is, for a UI control. Positions in design pixels (y down).
struct PointerEventData {
    Vector2 position;
    /// Where the pointer went down.
    Vector2 pressPosition;
    /// Movement since the last event.
    Vector2 delta;
};

/// A component that takes pointer events from the UI event system. Events go to the nearest
/// object at or above the hit graphic whose component handles them.
class PointerHandler {
public:
    virtual ~PointerHandler() = default;

    /// Takes presses and clicks.
    virtual bool HandlesPress() const { return false; }
    /// Takes drags (after the pointer moved past the drag threshold).
    virtual bool HandlesDrag() const { return false; }
    /// Takes mouse-wheel scrolling.
    virtual bool HandlesScroll() const { return false; }
    /// Drags from the moment it is pressed, with no threshold (a slider).
    virtual bool DragsOnPress() const { return false; }

    virtual void OnPointerDown(const PointerEventData&) {}
    /// The pressed pointer moved onto (true) or off (false) this control.
    virtual void OnPressHover(bool) {}
    virtual void OnPointerUp(const PointerEventData&) {}
    /// Released over the control it went down on.
    virtual void OnPointerClick(const PointerEventData&) {}
    virtual void OnBeginDrag(const PointerEventData&) {}
    virtual void OnDrag(const PointerEventData&) {}
    virtual void OnEndDrag(const PointerEventData&) {}
    /// Wheel movement (positive: away from the user).
    virtual void OnScroll(float) {}
};

} // namespace engine
