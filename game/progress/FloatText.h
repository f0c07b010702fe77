#pragma once

#include <string>

namespace game {

/// `value` as the shortest decimal text that reads back to the same 32-bit float, always with a
/// decimal point: 1 → "1.0", 0.5 → "0.5", 1e-7 → "1.0e-07", 3.4e38 → "3.4e+38". Not-a-number is
/// written 0.0 and infinities as the largest finite float of their sign, so the text is valid JSON.
std::string FormatFloat(float value);

} // namespace game
