#pragma once

#include "engine/base/Math.h"
#include "engine/object/Object.h"

#include <concepts>

namespace engine {

class World;

/// Anything a tween can animate lives in the object registry, so a tween can hold it by handle.
template <class T>
concept TweenObject = std::derived_from<T, Object>;

/// A coloured element (an image, a text): `Color GetColor() const` / `void SetColor(Color)`.
template <class T>
concept ColorTarget = TweenObject<T> && requires(T& target, const T& view, Color color) {
    { view.GetColor() } -> std::convertible_to<Color>;
    target.SetColor(color);
};

/// A group opacity (a canvas group): `float GetAlpha() const` / `void SetAlpha(float)`.
template <class T>
concept AlphaTarget = TweenObject<T> && requires(T& target, const T& view, float alpha) {
    { view.GetAlpha() } -> std::convertible_to<float>;
    target.SetAlpha(alpha);
};

/// A filled image: `float GetFillAmount() const` / `void SetFillAmount(float)`.
template <class T>
concept FillTarget = TweenObject<T> && requires(T& target, const T& view, float amount) {
    { view.GetFillAmount() } -> std::convertible_to<float>;
    target.SetFillAmount(amount);
};

namespace detail {
/// The world whose tweens animate `target`: a component's own world, otherwise the current one.
World& TweenWorldOf(Object* target);
} // namespace detail

} // namespace engine
