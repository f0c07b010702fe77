#pragma once

#include <cstdint>

namespace engine {

/// How a keyframe's value moves towards the next key's value.
enum class CurveType : std::uint8_t { Linear, Stepped, Bezier };

/// The easing of one keyframe segment. A bezier runs from (0,0) to (1,1) through the control
/// points (x1,y1) and (x2,y2): x is the segment's time fraction, y the value fraction.
struct Curve {
    CurveType type = CurveType::Linear;
    float x1 = 0, y1 = 0, x2 = 1, y2 = 1;

    /// The value fraction at time fraction `t` (0..1).
    float Apply(float t) const;

    static Curve Bezier(float x1, float y1, float x2, float y2) {
        return {CurveType::Bezier, x1, y1, x2, y2};
    }
};

} // namespace engine
