#pragma once

#include "engine/tween/TweenRecord.h"
#include "engine/tween/TweenTargets.h"

// How each kind of target is read and written. Each function is instantiated for the target's
// own type and stored as a plain function pointer, so running a tween calls no std::function.
namespace engine::detail {

template <ColorTarget T> void CaptureColor(Object& target, TweenRecord& record) {
    record.from = TweenValue::Of(Color(static_cast<T&>(target).GetColor()));
}
template <ColorTarget T> void ApplyColor(Object* target, TweenRecord& record, float eased) {
    static_cast<T*>(target)->SetColor(Interpolate(record, eased).AsColor());
}

// A fade of a coloured element moves only its alpha, so a colour tween running beside it keeps
// the other channels.
template <ColorTarget T> void CaptureColorAlpha(Object& target, TweenRecord& record) {
    record.from = TweenValue::Of(Color(static_cast<T&>(target).GetColor()).a);
}
template <ColorTarget T> void ApplyColorAlpha(Object* target, TweenRecord& record, float eased) {
    T& t = *static_cast<T*>(target);
    t.SetColor(Color(t.GetColor()).WithAlpha(Interpolate(record, eased).v[0]));
}

template <AlphaTarget T> void CaptureAlpha(Object& target, TweenRecord& record) {
    record.from = TweenValue::Of(static_cast<float>(static_cast<T&>(target).GetAlpha()));
}
template <AlphaTarget T> void ApplyAlpha(Object* target, TweenRecord& record, float eased) {
    static_cast<T*>(target)->SetAlpha(Interpolate(record, eased).v[0]);
}

template <FillTarget T> void CaptureFill(Object& target, TweenRecord& record) {
    record.from = TweenValue::Of(static_cast<float>(static_cast<T&>(target).GetFillAmount()));
}
template <FillTarget T> void ApplyFill(Object* target, TweenRecord& record, float eased) {
    static_cast<T*>(target)->SetFillAmount(Interpolate(record, eased).v[0]);
}

} // namespace engine::detail
