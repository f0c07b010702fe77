/*
 * Fills numbered placeholders in text and lays out countdowns; Format in the header turns its
 * arguments into text before FormatTexts substitutes them.
 */
#include "game/core/GameConst.h"

#include "engine/base/NumberText.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace game {

std::string GameConst::FormatTexts(std::string_view format, std::span<const std::string_view> args) {
    std::string out;
    out.reserve(format.size() + 16);
    std::size_t i = 0;
    while (i < format.size()) {
        const char c = format[i];
        // Doubled braces are tested before placeholders, so "{{0}}" yields "{0}" and not an
        // argument.
        if ((c == '{' || c == '}') && i + 1 < format.size() && format[i + 1] == c) {
            out += c;
            i += 2;
            continue;
        }
        if (c == '{') {
            const std::size_t close = format.find('}', i + 1);
            std::size_t index = 0;
            const char* first = format.data() + i + 1;
            // Without a closing brace the range is empty, so parsing fails and the brace is copied
            // as text.
            const char* last = format.data() + (close == std::string_view::npos ? i + 1 : close);
            const auto [end, error] = std::from_chars(first, last, index);
            // The end check rejects trailing characters: "{0:x}" parses 0 but stops at the colon,
            // so it stays as written.
            if (close != std::string_view::npos && error == std::errc() && end == last && first != last &&
                index < args.size()) {
                out += args[index];
                i = close + 1;
                continue;
            }
        }
        out += c;
        ++i;
    }
    return out;
}

std::string GameConst::ArgText(double value) {
    return engine::ShortestText(value);
}

std::string GameConst::FormatTimeSpan(std::int64_t totalSeconds) {
    // Like a time span's "hh\:mm\:ss": whole days are not shown and the sign is dropped.
    const std::int64_t size = totalSeconds < 0 ? -totalSeconds : totalSeconds;
    // Hours wrap at a day: 90061 seconds is 25 h 1 min 1 s, shown as "01:01:01".
    const int hours = static_cast<int>((size / 3600) % 24);
    const int minutes = static_cast<int>((size / 60) % 60);
    const int seconds = static_cast<int>(size % 60);
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%02d:%02d:%02d", hours, minutes, seconds);
    return buffer;
}

} // namespace game
