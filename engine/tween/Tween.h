#pragma once

#include "engine/base/Assert.h"
#include "engine/base/Math.h"
#include "engine/object/Transform.h"
#include "engine/tween/TweenHandle.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/TweenOps.h"
#include "engine/tween/TweenTargets.h"

#include <cmath>
#include <concepts>

namespace engine {

/// Starts tweens. Each animates `target` from its value when the tween begins (after any delay)
/// to `to` over `duration` seconds, in the tween manager of the target's world, with the
/// manager's default ease (OutQuad) and time mode (game time). Refine with the returned handle.
///
///   Move / MoveX / MoveY              world position (whole, or one axis)
///   LocalMove / LocalMoveX / LocalMoveY  local position
///   Scale                             local scale (a vector, or a uniform factor)
///   Rotate / LocalRotate              z-rotation in degrees, the whole angle: 0 → 720 turns twice
///   PunchScale                        oscillates the scale around its start and returns to it
///   Fade                              alpha of an image or text (GetColor/SetColor) or the
///                                     opacity of a canvas group (GetAlpha/SetAlpha)
///   ColorTo                           colour of an image or text
///   Fill                              fill amount of an image (GetFillAmount/SetFillAmount)
///   Value                             from → to handed to a setter (float, Vector3, Color, int)
class Tween {
public:
    Tween() = delete;

    /// World position to `to`.
    static TweenHandle Move(Transform& target, Vector3 to, float duration);
    /// World x to `x`, the other coordinates left free.
    static TweenHandle MoveX(Transform& target, float x, float duration);
    /// World y to `y`, the other coordinates left free.
    static TweenHandle MoveY(Transform& target, float y, float duration);
    /// Local position to `to`.
    static TweenHandle LocalMove(Transform& target, Vector3 to, float duration);
    /// Local x to `x`.
    static TweenHandle LocalMoveX(Transform& target, float x, float duration);
    /// Local y to `y`.
    static TweenHandle LocalMoveY(Transform& target, float y, float duration);
    /// Local scale to `to`.
    static TweenHandle Scale(Transform& target, Vector3 to, float duration);
    /// Local scale to (`to`, `to`, `to`).
    static TweenHandle Scale(Transform& target, float to, float duration);
    /// World z-rotation to `degrees` (counter-clockwise), through every degree in between.
    static TweenHandle Rotate(Transform& target, float degrees, float duration);
    /// Local z-rotation to `degrees`, through every degree in between.
    static TweenHandle LocalRotate(Transform& target, float degrees, float duration);
    /// Local scale to start + `punch`·(1 − t)·sin(π(vibrato + 1)t), swings below the start
    /// scaled by `elasticity` (0..1), t the eased progress (Linear by default). Ends exactly at
    /// the start scale. vibrato 0: one swing out and back; each more adds a half swing.
    static TweenHandle PunchScale(Transform& target, Vector3 punch, float duration, int vibrato = 10,
                                  float elasticity = 1);

    /// Opacity of a canvas group to `alpha`.
    template <AlphaTarget T> static TweenHandle Fade(T& target, float alpha, float duration) {
        return Start<detail::AlphaChannel<T>>(target, detail::TweenValue::Of(alpha), duration);
    }
    /// Alpha of an image or text to `alpha`; its other channels are left free.
    template <ColorTarget T>
    requires(!AlphaTarget<T>) static TweenHandle Fade(T& target, float alpha, float duration) {
        return Start<detail::ColorAlphaChannel<T>>(target, detail::TweenValue::Of(alpha), duration);
    }
    /// Colour of an image or text to `to`, alpha included.
    template <ColorTarget T> static TweenHandle ColorTo(T& target, Color to, float duration) {
        return Start<detail::ColorChannel<T>>(target, detail::TweenValue::Of(to), duration);
    }
    /// Fill amount of an image to `amount`.
    template <FillTarget T> static TweenHandle Fill(T& target, float amount, float duration) {
        return Start<detail::FillChannel<T>>(target, detail::TweenValue::Of(amount), duration);
    }

    /// Hands the values from `from` to `to` to `setter`, once per frame, in the current world.
    /// No target: use SetTarget to tie it to one. A setter whose captures fit in
    /// `detail::TweenCallback::Capacity` bytes is kept in the tween's slot without allocating.
    static TweenHandle Value(float from, float to, float duration, std::invocable<float> auto setter) {
        CheckSetter(setter);
        return StartValue(detail::TweenValue::Of(from), detail::TweenValue::Of(to), duration,
                          [fn = std::move(setter)](const detail::TweenValue& v) mutable { fn(v.v[0]); });
    }
    static TweenHandle Value(Vector3 from, Vector3 to, float duration, std::invocable<Vector3> auto setter) {
        CheckSetter(setter);
        return StartValue(
            detail::TweenValue::Of(from), detail::TweenValue::Of(to), duration,
            [fn = std::move(setter)](const detail::TweenValue& v) mutable { fn(v.AsVector3()); });
    }
    static TweenHandle Value(Color from, Color to, float duration, std::invocable<Color> auto setter) {
        CheckSetter(setter);
        return StartValue(detail::TweenValue::Of(from), detail::TweenValue::Of(to), duration,
                          [fn = std::move(setter)](const detail::TweenValue& v) mutable { fn(v.AsColor()); });
    }
    /// Whole numbers: the eased value rounded to the nearest; ends exactly at `to`.
    static TweenHandle Value(int from, int to, float duration, std::invocable<int> auto setter) {
        CheckSetter(setter);
        return StartValue(detail::TweenValue::Of(static_cast<float>(from)),
                          detail::TweenValue::Of(static_cast<float>(to)), duration,
                          [fn = std::move(setter)](const detail::TweenValue& v) mutable {
                              fn(static_cast<int>(std::lround(v.v[0])));
                          });
    }

private:
    template <class F> static void CheckSetter(const F& setter) {
        if constexpr (detail::IsStdFunction<F> || std::is_pointer_v<F>) {
            ENGINE_ASSERT(setter != nullptr, "a value tween needs a setter to hand its values to");
        }
    }
    static TweenHandle Start(Object& target, detail::TweenCapture capture, detail::TweenApply apply,
                             detail::TweenValue to, float duration);
    /// A tween of `target`'s channel `C` (detail::Channel) to `to`.
    template <class C> static TweenHandle Start(Object& target, detail::TweenValue to, float duration) {
        return Start(target, &C::Capture, &C::Apply, to, duration);
    }
    static TweenHandle StartValue(detail::TweenValue from, detail::TweenValue to, float duration,
                                  detail::TweenCallback<void(const detail::TweenValue&)> setter);
};

} // namespace engine
