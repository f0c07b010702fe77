#pragma once

#include <string>

namespace songgen {

/// `value` with at most `decimals` decimals, trailing zeros and a bare point dropped ("1.5", "2",
/// "-0.25"); "-0" is written as "0". The same text on every C library that rounds correctly.
std::string Num(double value, int decimals);

/// `text` as a JSON string literal, quotes included.
std::string Quote(const std::string& text);

} // namespace songgen
