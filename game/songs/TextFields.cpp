/*
 * Trims, splits and parses the short text fields of the chart readers; the parsers report failure
 * through their result and do not throw.
 */
#include "game/songs/TextFields.h"

#include "engine/base/NumberText.h"

#include <charconv>
#include <cmath>

namespace game::songs {

std::string Trim(std::string_view text) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    std::size_t b = 0, e = text.size();
    while (b < e && blank(text[b])) {
        ++b;
    }
    while (e > b && blank(text[e - 1])) {
        --e;
    }
    return std::string(text.substr(b, e - b));
}

std::vector<std::string> Split(std::string_view text, char sep) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    // Runs one step past the end so the last piece is added too: "a,,b" gives "a", "" and "b", and
    // an empty text gives one empty piece.
    for (std::size_t i = 0; i <= text.size(); ++i) {
        if (i == text.size() || text[i] == sep) {
            parts.emplace_back(text.substr(start, i - start));
            start = i + 1;
        }
    }
    return parts;
}

bool ParseDouble(std::string_view text, double& out) {
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
    }
    double v = 0;
    // Not std::from_chars: the browser build's library has none for floating point.
    if (text.empty() || !engine::ParseNumber(text, v) || !std::isfinite(v)) {
        return false;
    }
    // Written only on success, so a caller's default survives bad input.
    out = v;
    return true;
}

bool ParseInt(std::string_view text, int& out) {
    int v = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    // The number must reach the end of the text: "12a" is refused. from_chars takes a leading '-'
    // but no '+'.
    if (ec != std::errc() || end != text.data() + text.size() || text.empty()) {
        return false;
    }
    out = v;
    return true;
}

} // namespace game::songs
