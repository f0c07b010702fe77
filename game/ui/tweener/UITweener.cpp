/*
 * Animates one canvas group through a list of parallel steps. Bind settles the element and its
 * resting position, and runs before values are applied or a play starts. PlayAnim then starts one
 * routine per step, which waits out its delay, applies the starting value and hands over to an
 * engine tween. A separately scheduled Finish dispatches the relay and snaps to the final values.
 */
#include "game/ui/tweener/UITweener.h"

#include "engine/base/Log.h"
#include "engine/object/CloneMap.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/object/World.h"
#include "engine/tween/Tween.h"
#include "engine/ui/CanvasGroup.h"

#include <algorithm>

namespace game {
namespace {

// Shared by Invoke and CancelInvoke, so a new play can replace the finish still pending from an
// earlier one.
constexpr const char* FinishInvoke = "Finish";

bool IsMove(UITweenerAnim::ANIM anim) {
    using A = UITweenerAnim::ANIM;
    return anim == A::MOVE_LEFT || anim == A::MOVE_RIGHT || anim == A::MOVE_UP || anim == A::MOVE_DOWN;
}

// Unit vector that a step's value is multiplied with: from origin (10, 20), MOVE_LEFT with value
// 100 gives (-90, 20).
engine::Vector3 Direction(UITweenerAnim::ANIM anim) {
    using A = UITweenerAnim::ANIM;
    switch (anim) {
    case A::MOVE_LEFT:
        return {-1, 0, 0};
    case A::MOVE_RIGHT:
        return {1, 0, 0};
    case A::MOVE_UP:
        return {0, 1, 0};
    case A::MOVE_DOWN:
        return {0, -1, 0};
    default:
        return {0, 0, 0};
    }
}

} // namespace

void UITweener::Awake() {
    Bind();
}

// Also run on first use, so a tweener whose element has never been active still has its parts.
void UITweener::Bind() {
    if (bound) {
        return;
    }
    // Set before the lookup, so an element without a canvas group logs its error once and not on
    // every play.
    bound = true;
    if (!Root) {
        Root = GetGameObject().GetComponent<engine::CanvasGroup>();
    }
    if (!Root) {
        engine::Log::Error("[UITweener] " + GetGameObject().name +
                           " has no canvas group to animate; add one or point Root at one");
    }
    if (!hasOriginPos) {
        // Taken from the element that will be moved, which may be another object than this one. It
        // must be read before a step moves that element.
        const engine::Transform& t = Root ? Root->GetTransform() : GetTransform();
        originPos = t.LocalPosition();
        hasOriginPos = true;
    }
}

void UITweener::OnEnable() {
    if (AutoPlay) {
        Reset();
        PlayAnim(true);
    }
}

void UITweener::OnCloned(const engine::CloneMap& map) {
    Root = map.Remap(Root);
    // Lets the copy look up a canvas group again if the remapped Root is empty.
    bound = false;
    OnForwardFinish.RemoveAllListeners();
    OnReserveFinish.RemoveAllListeners();
}

float UITweener::MaxDuration() const {
    float longest = 0;
    for (const AnimUISetup& step : Anims) {
        longest = std::max(longest, step.Delay + step.Duration);
    }
    return longest;
}

void UITweener::AnimIn() {
    Reset();
    PlayAnim(true);
}

void UITweener::AnimOut() {
    Complete();
    PlayAnim(false);
}

void UITweener::Reset() {
    SetTo(false);
}

void UITweener::Complete() {
    SetTo(true);
}

void UITweener::StopFades() {
    if (engine::CanvasGroup* group = Root.Get()) {
        GetWorld().Service<engine::TweenManager>().Kill(*group);
    }
}

void UITweener::SetTo(bool end) {
    Bind();
    StopFades();
    // Steps apply in list order, so the last one on a property decides its value.
    for (const AnimUISetup& step : Anims) {
        Apply(step, end ? step.ValueTo : step.ValueFrom);
    }
}

void UITweener::Apply(const AnimUISetup& step, float value) {
    engine::CanvasGroup* group = Root.Get();
    if (!group) {
        return;
    }
    engine::Transform& t = group->GetTransform();
    if (IsMove(step.Anim)) {
        // Computed from the fixed origin and not from the current position, so repeated plays do
        // not drift.
        t.SetLocalPosition(originPos + Direction(step.Anim) * value);
    } else if (step.Anim == ANIM::SCALE) {
        t.SetLocalScale({value, value, value});
    } else if (step.Anim == ANIM::FADE) {
        group->SetAlpha(value);
    }
}

void UITweener::PlayAnim(bool forward) {
    Bind();
    StopFades();
    // Comes before the active check, so a tweener without steps reports its finish even on an
    // inactive element.
    if (Anims.empty()) {
        Finish(forward);
        return;
    }
    if (!GetGameObject().IsActiveInHierarchy()) {
        // Routines cannot run on a hidden element; its steps would never start.
        engine::Log::Warning("[UITweener] " + GetGameObject().name + " is inactive; its play is ignored");
        return;
    }
    for (const AnimUISetup& step : Anims) {
        StartRoutine(RunStep(step, forward));
    }
    // Restarting a 0.5 s play after 0.3 s moves the finish to 0.8 s; the old one would have
    // snapped the element at 0.5 s, midway through the new play.
    CancelInvoke(FinishInvoke);
    Invoke(FinishInvoke, MaxDuration(), [this, forward] { Finish(forward); });
}

// The step is taken by value because the routine can outlast the caller's loop and later changes
// to Anims.
engine::Routine UITweener::RunStep(AnimUISetup step, bool forward) {
    if (step.Delay > 0) {
        co_await engine::WaitForSeconds(step.Delay);
    }
    // Looked up after the wait, since the element may have been destroyed during the delay.
    engine::CanvasGroup* group = Root.Get();
    if (!group || step.Anim == ANIM::NONE) {
        co_return;
    }
    // Reverse swaps the values but keeps the delay: a fade delayed by 0.2 s waits 0.2 s in both
    // directions.
    const float from = forward ? step.ValueFrom : step.ValueTo;
    const float to = forward ? step.ValueTo : step.ValueFrom;
    Apply(step, from);
    engine::Transform& t = group->GetTransform();
    engine::TweenHandle tween;
    if (IsMove(step.Anim)) {
        tween = engine::Tween::LocalMove(t, originPos + Direction(step.Anim) * to, step.Duration);
    } else if (step.Anim == ANIM::SCALE) {
        tween = engine::Tween::Scale(t, to, step.Duration);
    } else {
        tween = engine::Tween::Fade(*group, to, step.Duration);
    }
    // The tween may outlive this component (it animates Root's object), so nothing of `this` is kept.
    engine::Handle<engine::GameObject> element(&GetGameObject());
    // Each step's tween carries this callback, so the first to complete hides the object, even
    // while longer steps are still running.
    tween.OnComplete([hide = HideInFinish, element] {
        if (hide && element) {
            element->SetActive(false);
        }
    });
}

// Listeners run before the snap, so they still see the values the tweens left.
void UITweener::Finish(bool forward) {
    if (forward) {
        OnForwardFinish.Dispatch();
        Complete();
    } else {
        OnReserveFinish.Dispatch();
        Reset();
    }
}

} // namespace game
