/*
 * Turns numbers and strings into text for generated documents.
 */
#include "tools/songgen/Format.h"

#include <cstdio>

namespace songgen {

std::string Num(double value, int decimals) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.*f", decimals, value);
    std::string text = buffer;
    // Only text with a point is trimmed; without this test "100" would shrink to "1".
    if (text.find('.') != std::string::npos) {
        while (text.back() == '0') {
            text.pop_back();
        }
        if (text.back() == '.') {
            text.pop_back();
        }
    }
    // For example, -0.001 at two decimals prints "-0.00", is trimmed to "-0" and ends here.
    if (text == "-0") {
        text = "0";
    }
    return text;
}

std::string Quote(const std::string& text) {
    std::string out = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (c == '\n') {
            out += "\\n";
        } else {
            out += c;
        }
    }
    out += '"';
    return out;
}

} // namespace songgen
