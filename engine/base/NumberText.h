#pragma once

#include <string>
#include <string_view>

namespace engine {

/// The shortest text that reads back as the same value ("0.1", "1e-07", "100"), as
/// std::to_chars writes it. Where the library has no floating-point to_chars (libc++ before 17, as
/// in the browser build) fmt writes it: the same digits, with fixed notation up to 1e16.
std::string ShortestText(double value);
std::string ShortestText(float value);

/// Reads the whole of `text` as a number in the "C" locale, as std::from_chars does (no leading
/// spaces or '+', no hexadecimal); false, leaving `value` as it was, when anything is left over,
/// nothing is a number or it is out of range.
bool ParseNumber(std::string_view text, double& value);

} // namespace engine
