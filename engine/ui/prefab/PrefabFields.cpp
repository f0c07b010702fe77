/*
 * Reads one component's JSON settings by key, checking kind and range before writing to the
 * caller's variable. Lookups for reading pass through one function that also notes the key as
 * used, which lets a final check find settings nobody asked for. Errors go into a single slot that
 * keeps the first. The presence of an owner object separates the two modes: without it, reference
 * paths are checked against the prefab description; with it, they are resolved among live objects.
 */
#include "engine/ui/prefab/PrefabFields.h"

#include "engine/object/GameObject.h"
#include "engine/ui/prefab/Prefab.h"
#include "engine/ui/prefab/PrefabPaths.h"

#include <cmath>

namespace engine {

namespace {

int HexDigit(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

// Counts bytes, not characters: text of 61 or more is cut to 57 plus three dots, so a quoted value
// never exceeds 60.
std::string Quote(const nlohmann::json& v) {
    std::string s = v.dump();
    return s.size() > 60 ? s.substr(0, 57) + "..." : s;
}

// The kind test must come first, because get<double> throws on a value that is not a number.
bool Finite(const nlohmann::json& v) {
    return v.is_number() && std::isfinite(v.get<double>());
}

} // namespace

// Alpha stays 1 when only six digits are given: \"#ff8000\" yields 1, 128/255 (about 0.502), 0 and
// 1.
std::optional<Color> ParseColor(std::string_view text) {
    if ((text.size() != 7 && text.size() != 9) || text[0] != '#') {
        return std::nullopt;
    }
    float parts[4] = {1, 1, 1, 1};
    // The length check above leaves exactly three or four digit pairs, so `i + 1` stays inside the
    // text and `k` inside the array.
    for (std::size_t i = 1, k = 0; i < text.size(); i += 2, ++k) {
        const int hi = HexDigit(text[i]);
        const int lo = HexDigit(text[i + 1]);
        if (hi < 0 || lo < 0) {
            return std::nullopt;
        }
        parts[k] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    return Color(parts[0], parts[1], parts[2], parts[3]);
}

PrefabFields::PrefabFields(const nlohmann::json& settings_, std::string where_, std::string assetsDir_,
                           const PrefabNode* node_, GameObject* owner_)
    : settings(settings_), where(std::move(where_)), assetsDir(std::move(assetsDir_)), node(node_),
      owner(owner_) {}

// Marks the key as read even if its value later proves to be of the wrong kind, so that field is
// not also called unknown. Has does not mark it: a factory that only tests for a field has not
// consumed it.
const nlohmann::json* PrefabFields::Find(std::string_view key) const {
    if (!settings.is_object()) {
        return nullptr;
    }
    auto it = settings.find(key);
    if (it == settings.end()) {
        return nullptr;
    }
    read.emplace(key);
    return &*it;
}

bool PrefabFields::Has(std::string_view key) const {
    return settings.is_object() && settings.contains(key);
}

// Later errors are dropped, so a failure that follows from an earlier one cannot hide the cause.
void PrefabFields::Fail(std::string_view key, const std::string& message) const {
    if (error.empty()) {
        error = where + "." + std::string(key) + ": " + message;
    }
}

bool PrefabFields::Read(std::string_view key, bool& out) const {
    const nlohmann::json* v = Find(key);
    if (!v) {
        return false;
    }
    if (!v->is_boolean()) {
        Fail(key, Quote(*v) + " is not true or false");
        return false;
    }
    out = v->get<bool>();
    return true;
}

bool PrefabFields::Read(std::string_view key, int& out) const {
    const nlohmann::json* v = Find(key);
    if (!v) {
        return false;
    }
    // A value written 3.0 is stored as a floating-point number and refused, and 2147483648 is one
    // past the largest int.
    if (!v->is_number_integer() || v->get<std::int64_t>() < INT32_MIN || v->get<std::int64_t>() > INT32_MAX) {
        Fail(key, Quote(*v) + " is not a whole number");
        return false;
    }
    out = v->get<int>();
    return true;
}

bool PrefabFields::Read(std::string_view key, double& out) const {
    const nlohmann::json* v = Find(key);
    if (!v) {
        return false;
    }
    if (!Finite(*v)) {
        Fail(key, Quote(*v) + " is not a number");
        return false;
    }
    out = v->get<double>();
    return true;
}

// Uses the double overload for lookup, checks and errors, then narrows the result.
bool PrefabFields::Read(std::string_view key, float& out) const {
    double d = 0;
    if (!Read(key, d)) {
        return false;
    }
    out = static_cast<float>(d);
    return true;
}

bool PrefabFields::Read(std::string_view key, std::string& out) const {
    const nlohmann::json* v = Find(key);
    if (!v) {
        return false;
    }
    if (!v->is_string()) {
        Fail(key, Quote(*v) + " is not a text");
        return false;
    }
    out = v->get<std::string>();
    return true;
}

bool PrefabFields::Read(std::string_view key, Vector2& out) const {
    const nlohmann::json* v = Find(key);
    if (!v) {
        return false;
    }
    if (!v->is_array() || v->size() != 2 || !Finite((*v)[0]) || !Finite((*v)[1])) {
        Fail(key, Quote(*v) + " is not a vector [x, y]");
        return false;
    }
    out = {(*v)[0].get<float>(), (*v)[1].get<float>()};
    return true;
}

bool PrefabFields::Read(std::string_view key, Vector3& out) const {
    const nlohmann::json* v = Find(key);
    if (!v) {
        return false;
    }
    // The size is tested before any element is touched, and the third element only when there is
    // one.
    const bool ok = v->is_array() && (v->size() == 2 || v->size() == 3) && Finite((*v)[0]) &&
                    Finite((*v)[1]) && (v->size() == 2 || Finite((*v)[2]));
    if (!ok) {
        Fail(key, Quote(*v) + " is not a vector [x, y] or [x, y, z]");
        return false;
    }
    out = {(*v)[0].get<float>(), (*v)[1].get<float>(), v->size() == 3 ? (*v)[2].get<float>() : 0.0f};
    return true;
}

bool PrefabFields::Read(std::string_view key, Color& out) const {
    const nlohmann::json* v = Find(key);
    if (!v) {
        return false;
    }
    // Text that does not parse and a value that is not text end in the same error.
    std::optional<Color> c = v->is_string() ? ParseColor(v->get<std::string>()) : std::nullopt;
    if (!c) {
        Fail(key, Quote(*v) + " is not a colour (\"#rrggbb\" or \"#rrggbbaa\")");
        return false;
    }
    out = *c;
    return true;
}

bool PrefabFields::ReadAsset(std::string_view key, std::string& out) const {
    std::string relative;
    if (!Read(key, relative)) {
        return false;
    }
    std::string full;
    // An empty result from ResolveAssetPath means success; `out` is written only then.
    if (std::string problem = ResolveAssetPath(relative, assetsDir, full); !problem.empty()) {
        Fail(key, "\"" + relative + "\" " + problem);
        return false;
    }
    out = full;
    return true;
}

const nlohmann::json* PrefabFields::Raw(std::string_view key) const {
    return Find(key);
}

// `out` receives the path before it is checked, so it is changed even when the object turns out to
// be missing. With an owner the check is left to ResolvePath.
bool PrefabFields::ReadRefPath(std::string_view key, std::string& out) const {
    if (!Read(key, out)) {
        return false;
    }
    if (owner) {
        return true;
    }
    // Loading: the path must name objects of the description.
    const PrefabNode* at = node;
    std::string_view rest = out;
    // Each round takes one name and steps down a level: \"Bar/Fill\" looks for \"Bar\" among the
    // children, then \"Fill\" among Bar's. The first child with a matching name wins, and a miss
    // sets `at` to null, which ends the loop. An empty path skips the loop and means this object
    // itself.
    while (at && !rest.empty()) {
        const std::size_t slash = rest.find('/');
        const std::string_view part = rest.substr(0, slash);
        const PrefabNode* next = nullptr;
        for (const PrefabNode& child : at->children) {
            if (child.name == part) {
                next = &child;
                break;
            }
        }
        at = next;
        rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash + 1);
    }
    if (!at) {
        Fail(key, "no object \"" + out + "\" below this one");
        return false;
    }
    return true;
}

// Without an owner there is nothing live to search, and null is no error: ReadRef then relies on
// the path check already made by ReadRefPath.
Transform* PrefabFields::ResolvePath(const std::string& path) const {
    if (!owner) {
        return nullptr;
    }
    if (path.empty()) {
        return &owner->GetTransform();
    }
    Transform* t = owner->GetTransform().Find(path);
    if (!t) {
        Fail(path, "no object \"" + path + "\" below this one");
    }
    return t;
}

// Only meaningful once the factory has finished, since a field it has yet to read would count as
// unknown. Stops at the first such field because further errors would be dropped anyway.
void PrefabFields::CheckAllRead() const {
    if (!settings.is_object()) {
        return;
    }
    for (auto it = settings.begin(); it != settings.end(); ++it) {
        if (!read.contains(it.key())) {
            Fail(it.key(), "unknown field");
            return;
        }
    }
}

} // namespace engine
