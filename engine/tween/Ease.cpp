/*
 * Maps linear tween progress to eased progress with closed-form curves. The two-argument
 * EvaluateEase looks up the curve's default parameter and calls the three-argument one, which
 * settles both ends before choosing a formula. The helpers therefore only need to be right
 * strictly between 0 and 1. Nothing is stored between calls.
 */
#include "engine/tween/Ease.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {
namespace {

constexpr float Pi = std::numbers::pi_v<float>;
constexpr float DefaultOvershoot = 1.70158f;
constexpr float DefaultElasticPeriod = 0.3f;
constexpr float DefaultFlashes = 1;

// Four parabolas of equal steepness joined end to end. Since n is d squared, the first reaches 1
// at t = 1/d; the later ones dip to 0.75, 0.9375 and 0.984375 and return to 1.
float OutBounce(float t) {
    constexpr float n = 7.5625f;
    constexpr float d = 2.75f;
    if (t < 1 / d) {
        return n * t * t;
    }
    if (t < 2 / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

float OutElastic(float t, float period) {
    const float p = period > 0 ? period : DefaultElasticPeriod;
    // The quarter-period shift makes the sine -1 at t = 0, so the curve starts at 0. At t = 1 a
    // remainder of up to about 0.001 is left, which the end check in EvaluateEase hides.
    return std::pow(2.0f, -10 * t) * std::sin((t - p / 4) * (2 * Pi) / p) + 1;
}

float Flash(float t, float flashes) {
    // Fewer than one visit of the end value would not end there; whole numbers keep cos² at 1 for t = 1.
    const float n = std::max(1.0f, std::round(flashes));
    // With n = 2 the cosine is zero at t = 1/3, giving the end value, and -1 at t = 2/3, where the
    // result falls back to 2/3.
    const float c = std::cos(Pi * (n - 0.5f) * t);
    return 1 - (1 - t) * c * c;
}

float DefaultParameter(Ease ease) {
    switch (ease) {
    case Ease::InBack:
    case Ease::OutBack:
    case Ease::InOutBack:
        return DefaultOvershoot;
    case Ease::InElastic:
    case Ease::OutElastic:
        return DefaultElasticPeriod;
    case Ease::Flash:
        return DefaultFlashes;
    default:
        return 0;
    }
}

} // namespace

float EvaluateEase(Ease ease, float t) {
    return EvaluateEase(ease, t, DefaultParameter(ease));
}

float EvaluateEase(Ease ease, float t, float parameter) {
    // Exact ends let a finished tween land on its end value and a yoyo back on its start.
    if (!(t > 0)) {
        return 0;
    }
    if (t >= 1) {
        return 1;
    }
    const float s = parameter;
    switch (ease) {
    case Ease::Linear:
        return t;
    case Ease::InSine:
        return 1 - std::cos(t * Pi / 2);
    case Ease::OutSine:
        return std::sin(t * Pi / 2);
    case Ease::InOutSine:
        return -(std::cos(Pi * t) - 1) / 2;
    case Ease::InQuad:
        return t * t;
    case Ease::OutQuad:
        return 1 - (1 - t) * (1 - t);
    case Ease::InOutQuad:
        return t < 0.5f ? 2 * t * t : 1 - (2 - 2 * t) * (2 - 2 * t) / 2;
    case Ease::InCubic:
        return t * t * t;
    case Ease::OutCubic: {
        const float u = 1 - t;
        return 1 - u * u * u;
    }
    case Ease::InOutCubic: {
        const float u = 2 - 2 * t;
        return t < 0.5f ? 4 * t * t * t : 1 - u * u * u / 2;
    }
    case Ease::InBack:
        // With the default overshoot, t = 0.5 gives about -0.088: the curve first backs away from
        // the start.
        return t * t * ((s + 1) * t - s);
    case Ease::OutBack: {
        const float u = t - 1;
        return u * u * ((s + 1) * u + s) + 1;
    }
    case Ease::InOutBack: {
        const float k = s * 1.525f;
        if (t < 0.5f) {
            const float u = 2 * t;
            return u * u * ((k + 1) * u - k) / 2;
        }
        const float u = 2 * t - 2;
        return (u * u * ((k + 1) * u + k) + 2) / 2;
    }
    case Ease::InBounce:
        // The In form is the Out form turned around in both time and value.
        return 1 - OutBounce(1 - t);
    case Ease::OutBounce:
        return OutBounce(t);
    case Ease::InOutBounce:
        return t < 0.5f ? (1 - OutBounce(1 - 2 * t)) / 2 : (1 + OutBounce(2 * t - 1)) / 2;
    case Ease::InElastic:
        return 1 - OutElastic(1 - t, s);
    case Ease::OutElastic:
        return OutElastic(t, s);
    case Ease::Flash:
        return Flash(t, s);
    }
    // Reached only by a value outside the enumerators, which is then treated as linear.
    return t;
}

} // namespace engine
