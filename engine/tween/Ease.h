#pragma once

#include <cstdint>

namespace engine {

/// Easing curves: map the linear progress 0..1 of a tween to the eased progress. Every curve
/// starts at exactly 0 and ends at exactly 1; Back and Elastic overshoot in between.
enum class Ease : std::uint8_t {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad, ///< the default of new tweens
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InBack,    ///< parameter: overshoot, default 1.70158
    OutBack,   ///< parameter: overshoot, default 1.70158
    InOutBack, ///< parameter: overshoot, default 1.70158
    InBounce,
    OutBounce,
    InOutBounce,
    InElastic,  ///< parameter: period as a fraction of the tween, default 0.3
    OutElastic, ///< parameter: period as a fraction of the tween, default 0.3
    /// Flash: reaches the end value `n` times (parameter, default 1, whole numbers) and falls
    /// back toward the start between visits, each fall shallower than the last:
    /// f(t) = 1 − (1 − t)·cos²(π(n − ½)t). With n = 1 it is a single soft rise to the end.
    Flash,
};

/// Eases `t` (clamped to 0..1) with `ease` and its default parameter.
float EvaluateEase(Ease ease, float t);
/// Eases `t` (clamped to 0..1) with `ease` and `parameter` (see each curve; ignored by the rest).
float EvaluateEase(Ease ease, float t, float parameter);

} // namespace engine
