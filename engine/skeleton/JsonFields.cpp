/*
 * Reads typed values out of parsed JSON and stops at the first bad one by throwing LoadError. The
 * readers look a member up with Find, then check its type and range before converting it. An
 * absent member gives the fallback or an error, depending on the reader, but one that is present
 * with the wrong type is an error in both cases. Paths grow by "." and the key on the way down, so
 * the message names the exact field.
 */
#include "engine/skeleton/JsonFields.h"

#include <cmath>

namespace engine::skeletonjson {

void Fail(const std::string& path, const std::string& problem) {
    throw LoadError(path + ": " + problem);
}

// The pointer refers into obj and lives only as long as it does. A value that is not an object has
// no members to find, so check it with RequireObject first or its fields all seem absent.
const Json* Find(const Json& obj, const char* key) {
    auto it = obj.find(key);
    return it == obj.end() ? nullptr : &*it;
}

// Hands back the same value, so the check can be wrapped round an expression.
const Json& RequireObject(const Json& value, const std::string& path) {
    if (!value.is_object()) {
        Fail(path, "expected an object");
    }
    return value;
}

const Json& RequireArray(const Json& value, const std::string& path) {
    if (!value.is_array()) {
        Fail(path, "expected an array");
    }
    return value;
}

namespace {

float FiniteNumber(const Json& v, const std::string& path) {
    if (!v.is_number()) {
        Fail(path, "expected a number");
    }
    const double d = v.get<double>();
    // Checked as a double, before narrowing to float could lose the excess.
    if (!std::isfinite(d) || std::fabs(d) > 1e9) {
        Fail(path, "number out of range");
    }
    return float(d);
}

} // namespace

float Number(const Json& obj, const char* key, float fallback, const std::string& path) {
    const Json* v = Find(obj, key);
    // The fallback is returned as given, without the range check.
    return v ? FiniteNumber(*v, path + "." + key) : fallback;
}

float RequiredNumber(const Json& obj, const char* key, const std::string& path) {
    const Json* v = Find(obj, key);
    if (!v) {
        Fail(path + "." + key, "missing");
    }
    return FiniteNumber(*v, path + "." + key);
}

int Integer(const Json& obj, const char* key, int fallback, int lo, int hi, const std::string& path) {
    const Json* v = Find(obj, key);
    if (!v) {
        return fallback;
    }
    const float f = FiniteNumber(*v, path + "." + key);
    // 3.0 passes as whole and 3.5 fails; both bounds are included.
    if (f != std::floor(f) || f < float(lo) || f > float(hi)) {
        Fail(path + "." + key,
             "expected a whole number from " + std::to_string(lo) + " to " + std::to_string(hi));
    }
    return int(f);
}

std::string RequiredString(const Json& obj, const char* key, const std::string& path) {
    const Json* v = Find(obj, key);
    if (!v) {
        Fail(path + "." + key, "missing");
    }
    // The type test must come first, because get_ref throws the library's own exception on
    // anything but a string.
    if (!v->is_string() || v->get_ref<const std::string&>().empty()) {
        Fail(path + "." + key, "expected a non-empty string");
    }
    return v->get<std::string>();
}

std::string String(const Json& obj, const char* key, const std::string& fallback, const std::string& path) {
    const Json* v = Find(obj, key);
    if (!v) {
        return fallback;
    }
    if (!v->is_string()) {
        Fail(path + "." + key, "expected a string");
    }
    return v->get<std::string>();
}

Color ParseColor(const Json& value, const std::string& path) {
    if (!value.is_string()) {
        Fail(path, "expected a colour \"#RRGGBB\" or \"#RRGGBBAA\"");
    }
    const std::string& s = value.get_ref<const std::string&>();
    // Seven or nine characters leave whole pairs of digits after the '#', so the loop below cannot
    // read past the end.
    if ((s.size() != 7 && s.size() != 9) || s[0] != '#') {
        Fail(path, "expected a colour \"#RRGGBB\" or \"#RRGGBBAA\", got \"" + s.substr(0, 16) + "\"");
    }
    // Alpha stays 1 when only six digits are given.
    float channel[4] = {1, 1, 1, 1};
    for (std::size_t i = 1; i < s.size(); i += 2) {
        int byte = 0;
        for (std::size_t k = i; k < i + 2; ++k) {
            const char c = s[k];
            const int digit = c >= '0' && c <= '9'   ? c - '0'
                              : c >= 'a' && c <= 'f' ? c - 'a' + 10
                              : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                                     : -1;
            if (digit < 0) {
                Fail(path, "bad hex digit in colour \"" + s + "\"");
            }
            byte = byte * 16 + digit;
        }
        // The pairs start at 1, 3, 5 and 7, and halving gives channels 0 to 3. "80" makes 8 * 16 +
        // 0 = 128, or about 0.502.
        channel[i / 2] = float(byte) / 255.0f;
    }
    return {channel[0], channel[1], channel[2], channel[3]};
}

Color ColorField(const Json& obj, const char* key, Color fallback, const std::string& path) {
    const Json* v = Find(obj, key);
    return v ? ParseColor(*v, path + "." + key) : fallback;
}

} // namespace engine::skeletonjson
