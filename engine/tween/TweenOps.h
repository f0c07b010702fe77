#pragma once

#include "engine/tween/TweenRecord.h"
#include "engine/tween/TweenTargets.h"

#include <type_traits>

// How each kind of target is read and written. Each function is instantiated for the target's
// own type and stored as a plain function pointer, so running a tween calls no std::function.
namespace engine::detail {

/// One animatable value of a target of type `T`, read by `Get` and written by `Set` (member
/// functions of T): the whole value (a float, a Vector3 or a Color) or, with `Part` (a member of
/// that value, e.g. &Color::a), that part alone, the rest kept as it is at each write. Capture and
/// Apply are the tween's TweenCapture and TweenApply.
template <class T, auto Get, auto Set, auto Part = nullptr> struct Channel {
    using Value = std::remove_cvref_t<decltype((std::declval<const T&>().*Get)())>;
    static constexpr bool OnePart = !std::is_null_pointer_v<decltype(Part)>;

    static void Capture(Object& target, TweenRecord& record) {
        const Value value = (static_cast<T&>(target).*Get)();
        if constexpr (OnePart) {
            record.from = TweenValue::Of(value.*Part);
        } else {
            record.from = TweenValue::Of(value);
        }
    }
    static void Apply(Object* target, TweenRecord& record, float eased) {
        T& t = *static_cast<T*>(target);
        const TweenValue now = Interpolate(record, eased);
        if constexpr (OnePart) {
            Value value = (t.*Get)();
            value.*Part = now.v[0];
            (t.*Set)(value);
        } else if constexpr (std::is_same_v<Value, float>) {
            (t.*Set)(now.v[0]);
        } else if constexpr (std::is_same_v<Value, Color>) {
            (t.*Set)(now.AsColor());
        } else {
            (t.*Set)(now.AsVector3());
        }
    }
};

/// Colour of an image or text, alpha included.
template <ColorTarget T> using ColorChannel = Channel<T, &T::GetColor, &T::SetColor>;
/// A fade of a coloured element moves only its alpha, so a colour tween running beside it keeps
/// the other channels.
template <ColorTarget T> using ColorAlphaChannel = Channel<T, &T::GetColor, &T::SetColor, &Color::a>;
/// Opacity of a canvas group.
template <AlphaTarget T> using AlphaChannel = Channel<T, &T::GetAlpha, &T::SetAlpha>;
/// Fill amount of an image.
template <FillTarget T> using FillChannel = Channel<T, &T::GetFillAmount, &T::SetFillAmount>;

} // namespace engine::detail
