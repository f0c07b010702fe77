/*
 * Turns a JSON tree into compact text with numbers in a fixed form. WriteCompact starts the
 * recursion and adds a final newline; Write walks objects and arrays in their stored order and
 * sends numbers to WriteNumber.
 */
#include "tools/artgen/Json.h"

#include <cmath>
#include <cstdio>

namespace artgen {

namespace {

void WriteNumber(double v, std::string& out) {
    // Rounding to whole hundredths first keeps the rest in integers: -3.5 becomes -350, then "-",
    // "3" and ".5". A value such as -0.004 rounds to 0 and so gets no minus sign.
    long long hundredths = std::llround(v * 100.0);
    if (hundredths < 0) {
        out += '-';
        hundredths = -hundredths;
    }
    out += std::to_string(hundredths / 100);
    const int frac = int(hundredths % 100);
    if (frac != 0) {
        char buf[4];
        std::snprintf(buf, sizeof buf, ".%02d", frac);
        std::string f(buf);
        // One check is enough because frac is not zero: 50 gives ".5", while 5 gives ".05".
        if (f.back() == '0') {
            f.pop_back();
        }
        out += f;
    }
}

void Write(const Json& v, std::string& out) {
    switch (v.type()) {
    case Json::value_t::object: {
        out += '{';
        bool first = true;
        for (const auto& [key, item] : v.items()) {
            if (!first) {
                out += ',';
            }
            first = false;
            out += Json(key).dump();
            out += ':';
            Write(item, out);
        }
        out += '}';
        break;
    }
    case Json::value_t::array: {
        out += '[';
        for (std::size_t i = 0; i < v.size(); ++i) {
            if (i) {
                out += ',';
            }
            Write(v[i], out);
        }
        out += ']';
        break;
    }
    case Json::value_t::number_float:
        WriteNumber(v.get<double>(), out);
        break;
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned:
        WriteNumber(double(v.get<long long>()), out);
        break;
    // Strings, booleans and null use the library's own text, escapes included.
    default:
        out += v.dump();
    }
}

} // namespace

std::string WriteCompact(const Json& value) {
    std::string out;
    Write(value, out);
    out += '\n';
    return out;
}

} // namespace artgen
