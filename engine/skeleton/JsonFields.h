#pragma once

// Field readers shared by the skeleton loader's parts. Each failure throws LoadError with the
// field's path; LoadSkeletonData turns it into the returned message.

#include "engine/base/Math.h"

#include <nlohmann/json.hpp>

#include <stdexcept>
#include <string>

namespace engine::skeletonjson {

using Json = nlohmann::json;

struct LoadError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

[[noreturn]] void Fail(const std::string& path, const std::string& problem);

/// The member `key` of the object `obj`, or null when it is absent.
const Json* Find(const Json& obj, const char* key);
/// Fails unless `value` is an object.
const Json& RequireObject(const Json& value, const std::string& path);
const Json& RequireArray(const Json& value, const std::string& path);
/// A finite number at `obj.key`, `fallback` when absent.
float Number(const Json& obj, const char* key, float fallback, const std::string& path);
/// A finite number that must be present.
float RequiredNumber(const Json& obj, const char* key, const std::string& path);
/// A whole number in [lo, hi], `fallback` when absent.
int Integer(const Json& obj, const char* key, int fallback, int lo, int hi, const std::string& path);
/// A non-empty string that must be present.
std::string RequiredString(const Json& obj, const char* key, const std::string& path);
/// A string, `fallback` when absent.
std::string String(const Json& obj, const char* key, const std::string& fallback, const std::string& path);
/// "#RRGGBB" or "#RRGGBBAA".
Color ParseColor(const Json& value, const std::string& path);
Color ColorField(const Json& obj, const char* key, Color fallback, const std::string& path);

} // namespace engine::skeletonjson
