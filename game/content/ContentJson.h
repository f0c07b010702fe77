#pragma once

// Strict readers for the game's content files. A failure throws ContentError with the field's
// path ("song.notes[3].sectionData[7].pos: ..."); the loaders catch it and return the message,
// so no input ever aborts.

#include <nlohmann/json.hpp>

#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace game::contentjson {

using Json = nlohmann::json;

/// A problem in a content file; what() is "<field path>: <problem>".
struct ContentError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

/// Where a value sits in its document, as a chain of stack-held links, so that the text is built
/// only when something fails. A link points at its parent: keep each level in a named variable
/// (or a call argument), never chain `a.Item(1).Member("x")` into a stored path.
struct JsonPath {
    /// The enclosing value's path, or null at the root.
    const JsonPath* parent = nullptr;
    /// A member name (or, at the root, any label); empty for an array element.
    std::string_view key;
    /// The array index when `key` is empty.
    std::size_t index = 0;
    /// Shown in brackets after this link ("records[12] (Song12)"); empty for none.
    std::string_view label;

    /// The path of member `name` of this value.
    JsonPath Member(std::string_view name) const { return JsonPath{this, name, 0, {}}; }
    /// The path of element `i` of this array.
    JsonPath Item(std::size_t i) const { return JsonPath{this, {}, i, {}}; }
    /// This path with `text` shown after it in brackets.
    JsonPath Labelled(std::string_view text) const {
        JsonPath copy = *this;
        copy.label = text;
        return copy;
    }
    /// "song.notes[3].pos".
    std::string Text() const;
};

/// Throws ContentError "<path>: <problem>".
[[noreturn]] void Fail(const JsonPath& path, std::string_view problem);

/// The JSON type of `value` in words ("a string", "an array").
std::string_view TypeName(const Json& value);

/// A finite number.
double ToNumber(const Json& value, const JsonPath& path);
/// A whole number within `lo`..`hi` (an integral float such as 2.0 counts).
long long ToInteger(const Json& value, const JsonPath& path, long long lo, long long hi);
/// A boolean.
bool ToBool(const Json& value, const JsonPath& path);
/// A string.
const std::string& ToString(const Json& value, const JsonPath& path);
/// Fails unless `value` is an array.
const Json& ToArray(const Json& value, const JsonPath& path);

/// Reads the members of one object by name and refuses, on Finish(), any member nobody asked for
/// (a misspelt field is an error, not a silent default).
class ObjectReader {
public:
    /// Fails unless `value` is an object. `path` must outlive the reader.
    ObjectReader(const Json& value, const JsonPath& path);

    /// The member, or null when absent.
    const Json* Find(std::string_view key);
    /// The member; fails when absent.
    const Json& Require(std::string_view key);

    double Number(std::string_view key, double fallback);
    double RequiredNumber(std::string_view key);
    int Integer(std::string_view key, int fallback);
    int RequiredInteger(std::string_view key);
    bool Bool(std::string_view key, bool fallback);
    bool RequiredBool(std::string_view key);
    std::string String(std::string_view key, std::string_view fallback);
    std::string RequiredString(std::string_view key);

    /// The path of member `key`, for readers of nested values.
    JsonPath PathOf(std::string_view key) const { return path.Member(key); }
    /// Fails on the first member (in name order) that was never asked for.
    void Finish() const;

private:
    const Json& object;
    const JsonPath& path;
    std::vector<std::string_view> asked;
};

/// Parses `text`; a syntax error fails at `path` with the parser's position.
Json Parse(std::string_view text, const JsonPath& path);

} // namespace game::contentjson
