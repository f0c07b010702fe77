/*
 * Turns JSON text and values into checked C++ values; a refused one leaves through Fail as a
 * ContentError naming the field. The free functions check the type, and for numbers the range, of
 * one value. ObjectReader looks members up by name and hands them, with their path, to those
 * functions. It notes each name it looks up, so Finish can report the leftovers and must come
 * after the last read.
 */
#include "game/content/ContentJson.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace game::contentjson {

// Recurses to the root first, so links print from the outside in: a root with no key adds nothing,
// then member records, item 12 labelled Song12 and member Name give "records[12] (Song12).Name".
std::string JsonPath::Text() const {
    // Appends only: GCC 12 at -O3 misreports `"[" + std::string` as an overlapping copy.
    std::string text = parent ? parent->Text() : std::string();
    if (key.empty() && parent) {
        text.append(1, '[').append(std::to_string(index)).append(1, ']');
    } else if (!key.empty()) {
        if (!text.empty()) {
            text.append(1, '.');
        }
        text.append(key);
    }
    if (!label.empty()) {
        text.append(" (").append(label).append(1, ')');
    }
    return text;
}

void Fail(const JsonPath& path, std::string_view problem) {
    const std::string where = path.Text();
    // A nameless root gives an empty path, so the problem then stands alone without a leading
    // colon.
    throw ContentError(where.empty() ? std::string(problem) : where + ": " + std::string(problem));
}

std::string_view TypeName(const Json& value) {
    switch (value.type()) {
    case Json::value_t::null:
        return "null";
    case Json::value_t::object:
        return "an object";
    case Json::value_t::array:
        return "an array";
    case Json::value_t::string:
        return "a string";
    case Json::value_t::boolean:
        return "a boolean";
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned:
    case Json::value_t::number_float:
        return "a number";
    default:
        return "not a plain JSON value";
    }
}

namespace {

[[noreturn]] void WrongType(const Json& value, const JsonPath& path, std::string_view wanted) {
    Fail(path, "must be " + std::string(wanted) + ", not " + std::string(TypeName(value)));
}

} // namespace

double ToNumber(const Json& value, const JsonPath& path) {
    if (!value.is_number()) {
        WrongType(value, path, "a number");
    }
    const double number = value.get<double>();
    if (!std::isfinite(number)) {
        Fail(path, "must be a finite number");
    }
    return number;
}

long long ToInteger(const Json& value, const JsonPath& path, long long lo, long long hi) {
    long long whole = 0;
    if (value.is_number_integer()) {
        // Unsigned values past the signed range are out of every range we read.
        if (value.is_number_unsigned() && value.get<unsigned long long>() > 1ull << 62) {
            // Converting such a value to a signed type could turn it negative; the largest long
            // long takes its place, so an int range rejects it below.
            whole = std::numeric_limits<long long>::max();
        } else {
            whole = value.get<long long>();
        }
    } else if (value.is_number_float()) {
        const double number = value.get<double>();
        // 2.0 passes and 2.5 fails. The size limit has to come before the cast, because converting
        // a double beyond the range of long long is undefined behaviour.
        if (!std::isfinite(number) || number != std::floor(number) || std::fabs(number) > 1e15) {
            Fail(path, "must be a whole number");
        }
        whole = static_cast<long long>(number);
    } else {
        WrongType(value, path, "a whole number");
    }
    if (whole < lo || whole > hi) {
        Fail(path, std::to_string(whole) + " is outside " + std::to_string(lo) + ".." + std::to_string(hi));
    }
    return whole;
}

bool ToBool(const Json& value, const JsonPath& path) {
    if (!value.is_boolean()) {
        WrongType(value, path, "true or false");
    }
    return value.get<bool>();
}

const std::string& ToString(const Json& value, const JsonPath& path) {
    if (!value.is_string()) {
        WrongType(value, path, "a string");
    }
    // Refers to the string inside the document, so it is valid only while that value lives
    // unchanged.
    return value.get_ref<const std::string&>();
}

const Json& ToArray(const Json& value, const JsonPath& path) {
    if (!value.is_array()) {
        WrongType(value, path, "an array");
    }
    return value;
}

ObjectReader::ObjectReader(const Json& value, const JsonPath& path) : object(value), path(path) {
    if (!value.is_object()) {
        WrongType(value, path, "an object");
    }
}

const Json* ObjectReader::Find(std::string_view key) {
    // Noted even when the member is absent, which is harmless as Finish looks only at members
    // present. The view is stored, not the text, so the key must outlive the reader, as a string
    // literal does.
    asked.push_back(key);
    auto it = object.find(key);
    // An explicit JSON null counts as present: the pointer is not null, so the typed readers
    // refuse the value rather than use their fallback.
    return it == object.end() ? nullptr : &*it;
}

const Json& ObjectReader::Require(std::string_view key) {
    const Json* value = Find(key);
    if (!value) {
        Fail(PathOf(key), "is missing");
    }
    return *value;
}

double ObjectReader::Number(std::string_view key, double fallback) {
    const Json* value = Find(key);
    return value ? ToNumber(*value, PathOf(key)) : fallback;
}

double ObjectReader::RequiredNumber(std::string_view key) {
    return ToNumber(Require(key), PathOf(key));
}

int ObjectReader::Integer(std::string_view key, int fallback) {
    const Json* value = Find(key);
    // RequiredInteger looks the key up again, so it is noted twice; Finish only asks whether a
    // name was noted.
    return value ? RequiredInteger(key) : fallback;
}

int ObjectReader::RequiredInteger(std::string_view key) {
    // The int limits passed as the range make the cast lossless.
    return static_cast<int>(ToInteger(Require(key), PathOf(key), std::numeric_limits<int>::min(),
                                      std::numeric_limits<int>::max()));
}

bool ObjectReader::Bool(std::string_view key, bool fallback) {
    const Json* value = Find(key);
    return value ? ToBool(*value, PathOf(key)) : fallback;
}

bool ObjectReader::RequiredBool(std::string_view key) {
    return ToBool(Require(key), PathOf(key));
}

std::string ObjectReader::String(std::string_view key, std::string_view fallback) {
    const Json* value = Find(key);
    return value ? ToString(*value, PathOf(key)) : std::string(fallback);
}

std::string ObjectReader::RequiredString(std::string_view key) {
    return ToString(Require(key), PathOf(key));
}

void ObjectReader::Finish() const {
    for (const auto& [key, value] : object.items()) {
        if (std::find(asked.begin(), asked.end(), key) == asked.end()) {
            Fail(path.Member(key), "unknown field");
        }
    }
}

Json Parse(std::string_view text, const JsonPath& path) {
    try {
        // Parser exceptions are converted here, so a syntax error reaches the caller as the same
        // type as a bad field.
        return Json::parse(text.begin(), text.end());
    } catch (const Json::exception& error) {
        Fail(path, std::string("not valid JSON (") + error.what() + ")");
    }
}

} // namespace game::contentjson
