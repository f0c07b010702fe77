#include "game/progress/FloatText.h"

#include "engine/base/NumberText.h"

#include <cmath>
#include <limits>

namespace game {

std::string FormatFloat(float value) {
    if (std::isnan(value)) {
        value = 0.0f;
    } else if (std::isinf(value)) {
        value = std::copysign(std::numeric_limits<float>::max(), value);
    }
    std::string text = engine::ShortestText(value);
    if (text.find('.') == std::string::npos) {
        // The point goes into the mantissa, before any exponent: "1e-07" → "1.0e-07".
        size_t exponent = text.find('e');
        text.insert(exponent == std::string::npos ? text.size() : exponent, ".0");
    }
    return text;
}

} // namespace game
