/*
 * Defines a named value whose constructors fix its kind at the call site, so that a service can
 * later tell text, whole numbers and reals apart.
 */
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

namespace game {

/// One named parameter of an analytics event: text, a 64-bit integer or a double.
struct AnalyticParameter {
    using Value = std::variant<std::string, std::int64_t, double>;

    AnalyticParameter(std::string_view name_, std::string_view text)
        : name(name_), value(std::string(text)) {}
    // `text` must not be null, since a std::string is built from it.
    AnalyticParameter(std::string_view name_, const char* text) : name(name_), value(std::string(text)) {}
    AnalyticParameter(std::string_view name_, std::int64_t number) : name(name_), value(number) {}
    // Without this overload an int such as the 2 in {"Level", 2} would convert equally well to
    // std::int64_t and double, and the call would be ambiguous.
    AnalyticParameter(std::string_view name_, int number) : name(name_), value(std::int64_t{number}) {}
    AnalyticParameter(std::string_view name_, double number) : name(name_), value(number) {}

    // The kind counts too: an integer 2 and a double 2.0 are not equal.
    bool operator==(const AnalyticParameter&) const = default;

    std::string name;
    Value value;
};

} // namespace game
