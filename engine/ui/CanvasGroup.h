#pragma once

#include "engine/object/Component.h"

namespace engine {

/// Fades and locks a UI subtree: its alpha multiplies into every graphic below, and it can make
/// the controls below not interactable or let the raycast pass through them.
class CanvasGroup : public Cloneable<CanvasGroup> {
public:
    float GetAlpha() const { return alpha; }
    /// Opacity 0..1 (default 1); values outside are clamped.
    void SetAlpha(float value) { alpha = value < 0 ? 0 : (value > 1 ? 1 : value); }
    /// Controls below respond to the pointer (default true).
    bool interactable = true;
    /// Graphics below are hit by the raycast (default true).
    bool blocksRaycasts = true;
    /// Groups above this one do not apply below it (default false).
    bool ignoreParentGroups = false;

private:
    float alpha = 1;
};

} // namespace engine
