/*
 * Turns the public tween calls into requests for a TweenManager. A request pairs a capture
 * function, which supplies the start value, with an apply function, which writes the value for the
 * current eased progress. Most transform tweens take both from a channel type, whereas PunchScale
 * and value tweens bring their own apply function. The request goes to the manager service of the
 * world found for the target, and the handle that comes back is passed to the caller.
 */
#include "engine/tween/Tween.h"

#include "engine/base/Assert.h"
#include "engine/object/World.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <type_traits>

namespace engine {

using detail::TweenRecord;
using detail::TweenValue;

World& detail::TweenWorldOf(Object* target) {
    // The cast yields null for a null target as well as for an object that is no component, so
    // both fall back to the current world.
    if (auto* component = dynamic_cast<Component*>(target)) {
        return component->GetWorld();
    }
    World* world = World::Current();
    ENGINE_ASSERT(world, "tweens run in a world: create a World before starting a tween");
    return *world;
}

namespace {

// The cast is unchecked, so apply functions that use it must be paired with a Transform target, as
// PunchScale does.
Transform& AsTransform(Object* target) {
    return *static_cast<Transform*>(target);
}

// The transform's channels.
using PositionChannel = detail::Channel<Transform, &Transform::Position, &Transform::SetPosition>;
using PositionXChannel =
    detail::Channel<Transform, &Transform::Position, &Transform::SetPosition, &Vector3::x>;
using PositionYChannel =
    detail::Channel<Transform, &Transform::Position, &Transform::SetPosition, &Vector3::y>;
using LocalPositionChannel =
    detail::Channel<Transform, &Transform::LocalPosition, &Transform::SetLocalPosition>;
using LocalXChannel =
    detail::Channel<Transform, &Transform::LocalPosition, &Transform::SetLocalPosition, &Vector3::x>;
using LocalYChannel =
    detail::Channel<Transform, &Transform::LocalPosition, &Transform::SetLocalPosition, &Vector3::y>;
using ScaleChannel = detail::Channel<Transform, &Transform::LocalScale, &Transform::SetLocalScale>;
using RotationChannel = detail::Channel<Transform, &Transform::Rotation, &Transform::SetRotation>;
using LocalRotationChannel =
    detail::Channel<Transform, &Transform::LocalRotation, &Transform::SetLocalRotation>;

// `from` is the start scale, `to` the punch, extra[0] the vibrato, extra[1] the elasticity.
void ApplyPunchScale(Object* t, TweenRecord& r, float e) {
    const float halfSwings = r.extra[0] + 1;
    // The sine passes through one half swing per unit of halfSwings. With vibrato 1 there are two:
    // at e = 0.75 the sine is -1, an elasticity of 0.5 makes it -0.5, and the remaining quarter of
    // the fade leaves an amount of -0.125.
    float swing = std::sin(std::numbers::pi_v<float> * halfSwings * e);
    if (swing < 0) {
        swing *= r.extra[1];
    }
    // At e = 1 the factor is exactly 0, so the scale lands on its start value bit for bit.
    const float amount = (1 - e) * swing;
    // Computed from the captured start each time, not from the current scale, so rounding does not
    // build up over frames.
    AsTransform(t).SetLocalScale(r.from.AsVector3() + r.to.AsVector3() * amount);
}

// The target is ignored; the interpolated value goes straight to the setter stored in the record.
void ApplyValue(Object*, TweenRecord& r, float e) {
    r.setter(detail::Interpolate(r, e));
}

} // namespace

TweenHandle Tween::Start(Object& target, detail::TweenCapture capture, detail::TweenApply apply,
                         TweenValue to, float duration) {
    TweenManager::Request request;
    request.target = &target;
    request.capture = capture;
    request.apply = apply;
    request.to = to;
    request.duration = duration;
    return detail::TweenWorldOf(&target).Service<TweenManager>().Start(std::move(request));
}

TweenHandle Tween::StartValue(TweenValue from, TweenValue to, float duration,
                              detail::TweenCallback<void(const TweenValue&)> setter) {
    ENGINE_ASSERT(setter, "a value tween needs a setter to hand its values to");
    TweenManager::Request request;
    // No capture function is set, because the caller supplies the start value and there is no
    // object to read it from.
    request.apply = &ApplyValue;
    request.from = from;
    request.to = to;
    request.duration = duration;
    request.setter = std::move(setter);
    return detail::TweenWorldOf(nullptr).Service<TweenManager>().Start(std::move(request));
}

TweenHandle Tween::Move(Transform& target, Vector3 to, float duration) {
    return Start<PositionChannel>(target, TweenValue::Of(to), duration);
}
TweenHandle Tween::MoveX(Transform& target, float x, float duration) {
    return Start<PositionXChannel>(target, TweenValue::Of(x), duration);
}
TweenHandle Tween::MoveY(Transform& target, float y, float duration) {
    return Start<PositionYChannel>(target, TweenValue::Of(y), duration);
}
TweenHandle Tween::LocalMove(Transform& target, Vector3 to, float duration) {
    return Start<LocalPositionChannel>(target, TweenValue::Of(to), duration);
}
TweenHandle Tween::LocalMoveX(Transform& target, float x, float duration) {
    return Start<LocalXChannel>(target, TweenValue::Of(x), duration);
}
TweenHandle Tween::LocalMoveY(Transform& target, float y, float duration) {
    return Start<LocalYChannel>(target, TweenValue::Of(y), duration);
}
TweenHandle Tween::Scale(Transform& target, Vector3 to, float duration) {
    return Start<ScaleChannel>(target, TweenValue::Of(to), duration);
}
// The uniform form shares the vector path, so it replaces all three axes, including z.
TweenHandle Tween::Scale(Transform& target, float to, float duration) {
    return Scale(target, Vector3{to, to, to}, duration);
}
// The angle travels as a plain number, not as an orientation, which is what keeps turns beyond 360
// degrees.
TweenHandle Tween::Rotate(Transform& target, float degrees, float duration) {
    return Start<RotationChannel>(target, TweenValue::Of(degrees), duration);
}
TweenHandle Tween::LocalRotate(Transform& target, float degrees, float duration) {
    return Start<LocalRotationChannel>(target, TweenValue::Of(degrees), duration);
}

TweenHandle Tween::PunchScale(Transform& target, Vector3 punch, float duration, int vibrato,
                              float elasticity) {
    TweenManager::Request request;
    request.target = &target;
    // Only the capture half of the scale channel is used: it records the start scale that
    // ApplyPunchScale swings around.
    request.capture = &ScaleChannel::Capture;
    request.apply = &ApplyPunchScale;
    request.to = TweenValue::Of(punch);
    request.duration = duration;
    // A negative vibrato becomes 0, so there is at least one half swing.
    request.extra[0] = static_cast<float>(std::max(0, vibrato));
    // Within 0 to 1, elasticity can only shrink the swings below the start: 0 removes them and 1
    // keeps them whole.
    request.extra[1] = std::clamp(elasticity, 0.0f, 1.0f);
    // An eased clock would bunch the swings together; a punch keeps even time unless told otherwise.
    return target.GetWorld().Service<TweenManager>().Start(std::move(request)).SetEase(Ease::Linear);
}

} // namespace engine
