#pragma once

#include <concepts>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace game {

/// Text constants shared by several panels. `{0}` is replaced by the first argument (see Format).
struct GameConst {
    /// Best score of a song in the free-play list.
    static constexpr std::string_view Score = "Score : {0}";
    /// Perfect-hit percentage on the win screen and in lists.
    static constexpr std::string_view Perfect = "Perfect:{0}%";
    /// Lucky-wheel countdown: two-digit hours, minutes and seconds with colons (see FormatTimeSpan).
    static constexpr std::string_view DATETIME = R"(hh\:mm\:ss)";
    /// Day caption of the daily reward.
    static constexpr std::string_view Day = "Day {0}";

    /// Replaces `{0}`, `{1}`, ... in `format` with the arguments' text; `{{` and `}}` stand for
    /// single braces. A placeholder without an argument, or malformed, is kept as written.
    static std::string FormatTexts(std::string_view format, std::span<const std::string_view> args);

    /// Format with arguments that are text or numbers (integers in decimal, floating-point
    /// numbers in their shortest exact form, "0.5").
    template <class... Args> static std::string Format(std::string_view format, const Args&... args) {
        // One spare slot so that a call without arguments declares no empty array.
        const std::string texts[] = {ArgText(args)..., std::string()};
        std::string_view views[sizeof...(Args) + 1];
        for (std::size_t i = 0; i < sizeof...(Args); ++i) {
            views[i] = texts[i];
        }
        return FormatTexts(format, std::span<const std::string_view>(views, sizeof...(Args)));
    }

    /// A time span in the DATETIME layout, "01:59:07": the hours of the day (0-23), minutes
    /// and seconds of `totalSeconds`; a negative span shows its size.
    static std::string FormatTimeSpan(std::int64_t totalSeconds);

private:
    static std::string ArgText(std::string_view text) { return std::string(text); }
    static std::string ArgText(const char* text) { return std::string(text); }
    static std::string ArgText(const std::string& text) { return text; }
    static std::string ArgText(std::integral auto value) {
        if constexpr (std::same_as<decltype(value), bool>) {
            return value ? "True" : "False";
        } else {
            return std::to_string(value);
        }
    }
    static std::string ArgText(double value);
};

} // namespace game
