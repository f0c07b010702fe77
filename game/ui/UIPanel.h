#pragma once

#include "game/core/AnimKinds.h"
#include "game/core/PanelIds.h"

#include "engine/object/Component.h"
#include "engine/object/Handle.h"

#include <functional>

namespace engine {
class CanvasGroup;
class Transform;
} // namespace engine

namespace game {

class GUIManager;

/// Base of every screen and popup: an identifier, an appearance with an entry transition, a close
/// with an exit transition that ends by hiding the panel, an optional timed close, and the two
/// hooks in which a panel adds and removes its button and event-hub listeners while it is shown.
///
/// A panel class derives from this, returns its id from GetID(), and offers a static Show(...)
/// that calls `Singleton<GUIManager>::Instance()->NewPanel(id)` and then its own appear step.
/// Panels are made from templates (assets/panels/<Id>.json); references to their parts are bound
/// by child name in Awake. A panel with its own appear method `OnAppear(...)` adds
/// `using UIPanel::OnAppear;` so that the base one stays visible (Clang warns otherwise).
class UIPanel : public engine::Cloneable<UIPanel> {
public:
    using ANIM_IN = UIPanelAnim::ANIM_IN;
    using ANIM_OUT = UIPanelAnim::ANIM_OUT;

    // Template settings (set from the panel's template).
    bool unscaleTime = false;
    ANIM_IN animIn = ANIM_IN::NONE;
    float animInTime = 0.5f;
    float delayAnimIn = 0;
    std::function<void()> animInCompletedEvent;
    ANIM_OUT animOut = ANIM_OUT::NONE;
    float animOutTime = 0.5f;
    std::function<void()> animOutCompletedEvent;
    /// The panel's root canvas object: transitions move and scale it (defaults to this object).
    engine::Handle<engine::Transform> Root;
    /// Optional: when present, transitions also fade it.
    engine::Handle<engine::CanvasGroup> RootGraphic;
    bool isUseCloseSound = true;

    /// The panel's identifier; the base returns UI_PANEL::NONE.
    virtual UI_PANEL GetID() const { return UI_PANEL::NONE; }
    /// The base appearance: stops a running exit transition, then (unless already initialised)
    /// the entry transition, a timed close after `dismissTimer` seconds when it is above 0, and
    /// RegisterEvent().
    virtual void OnAppear(float dismissTimer = 0);
    /// Runs animInCompletedEvent.
    virtual void OnAnimInComplete();
    /// UnregisterEvent(), then clears isInited.
    virtual void OnDisappear();
    /// Close(true).
    virtual void Close();
    /// Cancels a pending timed close and schedules Close() after `timer` seconds.
    virtual void ScheduleClose(float timer);
    /// Runs animOutCompletedEvent, cancels pending timed calls, then Hide().
    virtual void OnAnimOutComplete();
    /// Deactivates the panel's object.
    virtual void Hide();
    /// Hooks for subclasses: add / remove listeners while shown. The base does nothing.
    virtual void RegisterEvent() {}
    virtual void UnregisterEvent() {}

    /// The close step: OnDisappear, the exit transition (or hide at once), dismiss from the
    /// manager's lists when `dismiss`, then let the manager open a queued popup.
    void Close(bool dismiss);
    /// The exit transition, or, without one, cancel pending timed calls and hide at once.
    void CloseImmediately();
    /// Gui.GoBackLastScreen().
    void GoBack();

    /// Points Root and RootGraphic at the copies when the panel is copied from its template.
    void OnCloned(const engine::CloneMap& map) override;

protected:
    void Awake() override;
    /// Starts the entry transition.
    void AnimIn();

    GUIManager* Gui = nullptr;
    bool isInited = false;

private:
    void AnimOut();
};

} // namespace game
