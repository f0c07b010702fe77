#pragma once

#include "game/core/AnimKinds.h"

#include "engine/base/Math.h"
#include "engine/base/Relay.h"
#include "engine/object/Component.h"
#include "engine/object/Handle.h"
#include "engine/time/Routine.h"

#include <vector>

namespace engine {
class CanvasGroup;
}

namespace game {

/// Plays a list of configured steps (moves, scale, fade) on one element, forward (start values
/// to end values) or in reverse, so templates can animate parts without code. All steps run in
/// parallel, each after its own delay, on game time; a finish relay fires after the longest.
class UITweener : public engine::Cloneable<UITweener> {
public:
    using ANIM = UITweenerAnim::ANIM;

    /// One step. Moves: a distance in local units from originPos along their direction; SCALE: a
    /// uniform local scale (1 normal); FADE: the group opacity 0..1; NONE: nothing.
    struct AnimUISetup {
        ANIM Anim = ANIM::NONE;
        /// Seconds of game time before the step starts (default 0).
        float Delay = 0;
        /// Seconds the step's tween lasts (default 0).
        float Duration = 0;
        /// Start value of a forward play (default 0).
        float ValueFrom = 0;
        /// End value of a forward play (default 0).
        float ValueTo = 0;
    };

    /// Play forward from the start values whenever the element is enabled (default false).
    bool AutoPlay = false;
    /// Deactivate the element when a step's tween completes (default false).
    bool HideInFinish = false;
    /// The animated element: its transform is moved and scaled, its opacity faded (default: the
    /// canvas group on this object).
    engine::Handle<engine::CanvasGroup> Root;
    /// The steps, in list order.
    std::vector<AnimUISetup> Anims;
    /// The element's resting local position, origin of the moves (default: where it stands when
    /// it wakes, unless the template gives one).
    engine::Vector3 originPos;
    /// The template gave originPos (set by the template reader).
    bool hasOriginPos = false;
    /// A forward play has finished.
    engine::Relay<> OnForwardFinish;
    /// A reverse play has finished.
    engine::Relay<> OnReserveFinish;

    /// The largest Delay + Duration over the steps, seconds; 0 without steps.
    float MaxDuration() const;
    /// Reset(), then PlayAnim(true).
    void AnimIn();
    /// Complete(), then PlayAnim(false).
    void AnimOut();
    /// Plays every step forward (from → to) or in reverse (to → from), then the finish action
    /// after MaxDuration seconds (at once without steps).
    void PlayAnim(bool forward);
    /// Every property at its start value.
    void Reset();
    /// Every property at its end value.
    void Complete();

    /// The copy animates its own element and starts with no listeners.
    void OnCloned(const engine::CloneMap& map) override;

protected:
    void Awake() override;
    void OnEnable() override;

private:
    void Bind();
    void SetTo(bool end);
    void Apply(const AnimUISetup& step, float value);
    void StopFades();
    void Finish(bool forward);
    engine::Routine RunStep(AnimUISetup step, bool forward);

    bool bound = false;
};

} // namespace game
