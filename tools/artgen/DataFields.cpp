/*
 * Turns "#rrggbb" strings from the data files into colours, reporting anything else against its
 * place in the file.
 */
#include "tools/artgen/DataFields.h"

namespace artgen {

Rgb ColorAt(const DataJson& value, const DataPlace& place) {
    // A value that is not a string becomes empty text and so fails the same check.
    const std::string text = value.is_string() ? value.get<std::string>() : "";
    const bool hex = text.size() == 7 && text[0] == '#' &&
                     text.find_first_not_of("0123456789abcdefABCDEF", 1) == std::string::npos;
    if (!hex) {
        place.Fail("expected a colour \"#rrggbb\"");
    }
    return Hex(std::uint32_t(std::stoul(text.substr(1), nullptr, 16)));
}

Rgb Color(DataFields& fields, const std::string& key) {
    DataPlace place;
    const DataJson& value = fields.Require(key, &place);
    return ColorAt(value, place);
}

} // namespace artgen
