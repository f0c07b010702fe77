#pragma once

#include "engine/tween/TweenHandle.h"

#include <string>

namespace engine {
class Image;
class RectTransform;
class Text;
} // namespace engine

namespace game {

/// Value animations shared by the panels and widgets; every tween uses the library's default easing.
struct Utils {
    /// Counts `text` from `start` to `end` over `duration` s after `delay` s, writing whole numbers.
    /// Switches the tween library's default time mode to unscaled for every later tween.
    static engine::TweenHandle ChangeText(engine::Text& text, int start, int end, float duration,
                                          float delay);
    /// Tweens the fill amount of `image` from `start` to `end` over `duration` s after `delay` s.
    static engine::TweenHandle ChangeImageFill(engine::Image& image, float start, float end, float duration,
                                               float delay);
    /// Tweens the width of `image` from its current width to `end` (height kept) over `duration` s.
    static engine::TweenHandle ChangeImageWidth(engine::RectTransform& image, float end, float duration);
    /// `s` with "," between groups of three digits: 1234567 → "1,234,567".
    static std::string ToFormatString(long s);
};

} // namespace game
