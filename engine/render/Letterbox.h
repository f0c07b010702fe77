#pragma once

#include "engine/base/Math.h"
#include "engine/render/Rect.h"

#include <algorithm>
#include <cmath>

namespace engine {

/// Where the design space sits in an output of `outputWidth`×`outputHeight` pixels: scaled
/// uniformly to fit, centred, with bars on the remaining sides. Positions round to whole pixels.
struct Letterbox {
    float scale = 1;
    /// The design space on the output, in output pixels.
    Rect viewport;

    static Letterbox Fit(float outputWidth, float outputHeight, float designWidth, float designHeight) {
        Letterbox box;
        box.scale = std::max(std::min(outputWidth / designWidth, outputHeight / designHeight), 1e-4f);
        const float w = std::round(designWidth * box.scale);
        const float h = std::round(designHeight * box.scale);
        box.viewport = {std::floor((outputWidth - w) / 2), std::floor((outputHeight - h) / 2), w, h};
        return box;
    }
    /// An output pixel position to design pixels (may lie outside the design space, in a bar).
    Vector2 OutputToDesign(Vector2 output) const {
        return {(output.x - viewport.x) / scale, (output.y - viewport.y) / scale};
    }
    /// A window position (in the window's points, as mouse and touch events report it) to design
    /// pixels, for a window of `windowSize` points drawn on `outputSize` pixels (more pixels than
    /// points on a high-density screen).
    Vector2 WindowToDesign(Vector2 window, Vector2 windowSize, Vector2 outputSize) const {
        const Vector2 output{window.x * outputSize.x / std::max(windowSize.x, 1.0f),
                             window.y * outputSize.y / std::max(windowSize.y, 1.0f)};
        return OutputToDesign(output);
    }
};

} // namespace engine
