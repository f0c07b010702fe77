/*
 * Converts numbers to their shortest exact text and back, through the standard character
 * conversions where the library has them for floating point, else through fmt and strtod. One
 * macro picks the route for both directions.
 */
#include "engine/base/NumberText.h"

#include <fmt/format.h>

#include <cerrno>
#include <charconv>
#include <cstdlib>

#if defined(__cpp_lib_to_chars) && __cpp_lib_to_chars >= 201611L
#define LANEFIRE_FLOAT_CHARCONV 1
#else
#define LANEFIRE_FLOAT_CHARCONV 0
#endif

namespace engine {
namespace {

// Kept generic so a float is not widened first: 0.1f gives "0.1", but as a double it would give
// "0.10000000149011612".
template <class T> std::string Shortest(T value) {
#if LANEFIRE_FLOAT_CHARCONV
    // The longest shortest form of a double takes 24 characters, as in "-2.2250738585072014e-308".
    char buffer[32];
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return error == std::errc() ? std::string(buffer, end) : std::string();
#else
    return fmt::format("{}", value);
#endif
}

} // namespace

std::string ShortestText(double value) {
    return Shortest(value);
}

std::string ShortestText(float value) {
    return Shortest(value);
}

bool ParseNumber(std::string_view text, double& value) {
#if LANEFIRE_FLOAT_CHARCONV
    const char* end = text.data() + text.size();
    double parsed = 0;
    const auto [ptr, error] = std::from_chars(text.data(), end, parsed);
    // The second test refuses trailing text such as "12px"; empty text already fails the first.
    if (error != std::errc() || ptr != end) {
        return false;
    }
    value = parsed;
    return true;
#else
    // strtod accepts more than from_chars: refuse what from_chars would.
    if (text.empty() || text.front() == '+' || text.front() == ' ' || text.front() == '\t' ||
        text.front() == '\n' || text.find_first_of("xX") != std::string_view::npos) {
        return false;
    }
    const std::string copy(text); // strtod wants a terminated string
    char* end = nullptr;
    // strtod sets errno on a range error but does not reset it on success, so an old value must be
    // cleared.
    errno = 0;
    const double parsed = std::strtod(copy.c_str(), &end);
    if (end != copy.c_str() + copy.size() || errno == ERANGE) {
        return false;
    }
    value = parsed;
    return true;
#endif
}

} // namespace engine
