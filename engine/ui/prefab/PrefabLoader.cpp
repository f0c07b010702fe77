/*
 * Turns prefab JSON into a checked tree of nodes, or into one error that names the file and the
 * place in it. LoadPrefab looks in a shared cache, reads the file and hands its JSON to Parse,
 * which ParsePrefab also uses for text in memory. ParseNode walks the objects recursively and
 * passes include nodes to ParseInclude, which reads the other file, checks it alone, merges the
 * overrides and parses the result. One Reader travels through the walk with the include stack and
 * the first error, and a false return ends the walk.
 */
#include "engine/physics2d/Layers.h"
#include "engine/ui/prefab/Prefab.h"
#include "engine/ui/prefab/PrefabPaths.h"

#include <fstream>
#include <map>
#include <mutex>
#include <sstream>

namespace engine {

namespace {

// The stack starts with the top file, so 16 allows that file and 15 nested includes below it; one
// more level is refused.
constexpr int MaxIncludeDepth = 16;

// One file being read: its name for errors and the includes that led to it.
struct Reader {
    // Both references must outlive the Reader, which lives for one LoadPrefab or ParsePrefab call.
    const std::string& assetsDir;
    const PrefabRegistry& registry;
    // Runs from the top file down to the one being parsed. A failed include leaves its entry
    // behind, which does not matter because the whole load ends there.
    std::vector<std::string> includeStack;
    std::string error;

    // Keeps the first error and drops later ones. It returns false so that a caller can report and
    // leave in one statement. A path adds a middle part, as in "a.json: children[0].name: ...".
    bool Fail(const std::string& file, const std::string& path, const std::string& message) {
        if (error.empty()) {
            error = file + ": " + (path.empty() ? "" : path + ": ") + message;
        }
        return false;
    }
};

// The root object has an empty path, so its fields are named without a leading dot.
std::string Join(const std::string& path, std::string_view field) {
    return path.empty() ? std::string(field) : path + "." + std::string(field);
}

// Path "children[1]", field "children" and index 0 give "children[1].children[0]".
std::string Indexed(const std::string& path, std::string_view field, std::size_t i) {
    return Join(path, field) + "[" + std::to_string(i) + "]";
}

// fromFile and fromPath tell which include asked for the file. A path that does not resolve is
// blamed on that include's "prefab" field, or on the path itself when no file included it. A file
// that cannot be read or parsed is blamed under its own name.
bool ReadFile(Reader& r, const std::string& relative, nlohmann::json& out, const std::string& fromFile,
              const std::string& fromPath) {
    std::string full;
    if (std::string problem = ResolveAssetPath(relative, r.assetsDir, full); !problem.empty()) {
        if (fromFile.empty()) {
            return r.Fail(relative, "", "the prefab path " + problem);
        }
        return r.Fail(fromFile, Join(fromPath, "prefab"), "\"" + relative + "\" " + problem);
    }
    std::ifstream in(full, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    if (!in) {
        return r.Fail(relative, "", "cannot be read");
    }
    // The false argument turns parse exceptions off, so bad text comes back as a discarded value.
    out = nlohmann::json::parse(text.str(), nullptr, false);
    if (out.is_discarded()) {
        return r.Fail(relative, "", "is not valid JSON");
    }
    return true;
}

// Applies an include node's overrides to the included root's JSON.
bool MergeInclude(Reader& r, const std::string& file, const std::string& path, const nlohmann::json& node,
                  nlohmann::json& root) {
    // Values of the include node win over those of the included root. That root may be an include
    // node itself: its own "prefab" key then stays in place, and the merged overrides travel on to
    // the next file when the result is parsed.
    for (auto it = node.begin(); it != node.end(); ++it) {
        const std::string& key = it.key();
        if (key == "prefab") {
            continue;
        }
        if (key == "name" || key == "active" || key == "layer") {
            root[key] = *it;
        } else if (key == "rect" || key == "transform") {
            if (!it->is_object()) {
                return r.Fail(file, Join(path, key), "is not an object");
            }
            nlohmann::json& target = root[key];
            if (!target.is_object()) {
                target = nlohmann::json::object();
            }
            // Merges one level deep. An override of {"size": [10, 20]} replaces the size and
            // leaves the root's anchors and pivot as they were.
            target.update(*it);
        } else if (key == "components" || key == "children") {
            if (!it->is_array()) {
                return r.Fail(file, Join(path, key), "is not a list");
            }
            nlohmann::json& list = root[key];
            if (!list.is_array()) {
                list = nlohmann::json::array();
            }
            for (std::size_t i = 0; i < it->size(); ++i) {
                const nlohmann::json& item = (*it)[i];
                nlohmann::json* into = nullptr;
                if (key == "components") {
                    if (!item.is_object() || !item.contains("type") || !item["type"].is_string()) {
                        return r.Fail(file, Indexed(path, key, i) + ".type", "a component needs a type name");
                    }
                    // A component override goes to the first entry of the same type. Entries
                    // appended earlier in this loop are searched too, so two overrides of one new
                    // type end up as a single component.
                    for (nlohmann::json& existing : list) {
                        if (existing.is_object() && existing.value("type", "") == item["type"]) {
                            into = &existing;
                            break;
                        }
                    }
                }
                if (into) {
                    into->update(item);
                } else {
                    // Reached by components of a type the root lacks and by every child: children
                    // are added after the existing ones and never matched by name.
                    list.push_back(item);
                }
            }
        } else {
            return r.Fail(file, Join(path, key), "unknown field");
        }
    }
    return true;
}

// Declared early because ParseInclude and ParseNode call each other. parentRect tells whether the
// parent uses a rect, which an object naming neither "rect" nor "transform" takes over.
bool ParseNode(Reader& r, const std::string& file, const std::string& path, const nlohmann::json& j,
               PrefabNode& node, bool parentRect);

// Parses the included root twice: alone, to check it, then with the overrides merged in, to fill
// node. Only the second parse writes to node.
bool ParseInclude(Reader& r, const std::string& file, const std::string& path, const nlohmann::json& j,
                  PrefabNode& node, bool parentRect) {
    if (!j["prefab"].is_string()) {
        return r.Fail(file, Join(path, "prefab"), "is not a path");
    }
    const std::string included = j["prefab"].get<std::string>();
    // Compares the paths as written. A loop that spells a file differently the first time is
    // caught a round later, when the same text comes up again.
    for (const std::string& open : r.includeStack) {
        if (open == included) {
            return r.Fail(file, Join(path, "prefab"), "\"" + included + "\" includes itself");
        }
    }
    if (static_cast<int>(r.includeStack.size()) >= MaxIncludeDepth) {
        return r.Fail(file, Join(path, "prefab"), "includes nest too deeply");
    }
    nlohmann::json root;
    if (!ReadFile(r, included, root, file, path)) {
        return false;
    }
    if (!root.is_object()) {
        return r.Fail(included, "", "a prefab is one JSON object");
    }
    // The included file alone must be sound, so its own errors name it.
    r.includeStack.push_back(included);
    // A throwaway node. ParseComponents appends to its node, so running both parses into one would
    // list the components twice.
    PrefabNode alone;
    const bool ok = ParseNode(r, included, "", root, alone, parentRect);
    if (!ok) {
        return false;
    }
    if (!MergeInclude(r, file, path, j, root)) {
        return false;
    }
    // Errors now belong to the including file and show both places, such as
    // "children[2](ui/row.json).rect.size". The included file stays on the stack until this parse
    // ends, because its children may hold includes that need the same loop check.
    const bool merged = ParseNode(r, file, path.empty() ? "(" + included + ")" : path + "(" + included + ")",
                                  root, node, parentRect);
    r.includeStack.pop_back();
    return merged;
}

// A missing key succeeds and leaves out untouched, so the node keeps its default. A present key
// must hold finite numbers: two of them, or also three when dims is 3.
bool ReadVector(Reader& r, const std::string& file, const std::string& path, const nlohmann::json& obj,
                std::string_view key, int dims, Vector3& out) {
    auto it = obj.find(key);
    if (it == obj.end()) {
        return true;
    }
    const nlohmann::json& v = *it;
    const bool ok = v.is_array() && (v.size() == 2 || (dims == 3 && v.size() == 3)) &&
                    std::all_of(v.begin(), v.end(), [](const nlohmann::json& e) {
                        return e.is_number() && std::isfinite(e.get<double>());
                    });
    if (!ok) {
        return r.Fail(file, Join(path, key),
                      v.dump() +
                          (dims == 3 ? " is not a vector [x, y] or [x, y, z]" : " is not a vector [x, y]"));
    }
    // Two numbers set z to 0, which suits a position; ParsePlacement corrects it for a scale.
    out = {v[0].get<float>(), v[1].get<float>(), v.size() == 3 ? v[2].get<float>() : 0.0f};
    return true;
}

bool ReadVector2(Reader& r, const std::string& file, const std::string& path, const nlohmann::json& obj,
                 std::string_view key, Vector2& out) {
    // Starts from the current value, so a missing key writes back what was there.
    Vector3 v{out.x, out.y, 0};
    if (!ReadVector(r, file, path, obj, key, 2, v)) {
        return false;
    }
    out = {v.x, v.y};
    return true;
}

// node.rect must be decided before this call, since it picks both the allowed keys and the
// position field that is filled.
bool ParsePlacement(Reader& r, const std::string& file, const std::string& path, const nlohmann::json& t,
                    PrefabNode& node) {
    if (!t.is_object()) {
        return r.Fail(file, path, "is not an object");
    }
    static const std::vector<std::string> rectKeys = {"anchorMin", "anchorMax", "pivot", "position",
                                                      "size",      "rotation",  "scale"};
    static const std::vector<std::string> plainKeys = {"position", "rotation", "scale"};
    const auto& keys = node.rect ? rectKeys : plainKeys;
    for (auto it = t.begin(); it != t.end(); ++it) {
        if (std::find(keys.begin(), keys.end(), it.key()) == keys.end()) {
            return r.Fail(file, Join(path, it.key()), "unknown field");
        }
    }
    if (auto it = t.find("rotation"); it != t.end()) {
        if (!it->is_number() || !std::isfinite(it->get<double>())) {
            return r.Fail(file, Join(path, "rotation"), it->dump() + " is not a number");
        }
        node.rotation = it->get<float>();
    }
    if (!ReadVector(r, file, path, t, "scale", 3, node.scale)) {
        return false;
    }
    // ReadVector gave a two-number scale a z of 0, which would flatten the object: [2, 3] arrives
    // as (2, 3, 0) and becomes (2, 3, 1).
    if (t.contains("scale") && t["scale"].size() == 2) {
        node.scale.z = 1;
    }
    if (!node.rect) {
        return ReadVector(r, file, path, t, "position", 3, node.position3);
    }
    return ReadVector2(r, file, path, t, "anchorMin", node.anchorMin) &&
           ReadVector2(r, file, path, t, "anchorMax", node.anchorMax) &&
           ReadVector2(r, file, path, t, "pivot", node.pivot) &&
           ReadVector2(r, file, path, t, "position", node.position) &&
           ReadVector2(r, file, path, t, "size", node.size);
}

// Checks each component by trial as well as storing it, so a settings error fails the load instead
// of showing up first in Instantiate. The node's children must already be parsed.
bool ParseComponents(Reader& r, const std::string& file, const std::string& path, const nlohmann::json& list,
                     PrefabNode& node) {
    if (!list.is_array()) {
        return r.Fail(file, path, "is not a list");
    }
    for (std::size_t i = 0; i < list.size(); ++i) {
        const std::string at = path + "[" + std::to_string(i) + "]";
        const nlohmann::json& c = list[i];
        if (!c.is_object()) {
            return r.Fail(file, at, "a component is an object with a \"type\"");
        }
        auto type = c.find("type");
        if (type == c.end() || !type->is_string()) {
            return r.Fail(file, at + ".type", "a component needs a type name");
        }
        const std::string name = type->get<std::string>();
        const PrefabRegistry::Entry* entry = r.registry.Find(name);
        if (!entry) {
            return r.Fail(file, at + ".type", "unknown component type \"" + name + "\"");
        }
        PrefabComponent pc;
        pc.type = name;
        // A copy, so the prefab does not depend on the JSON document. "type" and "enabled" are
        // handled here and taken out before the component's own apply sees the settings.
        pc.settings = c;
        pc.settings.erase("type");
        if (auto en = c.find("enabled"); en != c.end()) {
            if (!en->is_boolean()) {
                return r.Fail(file, at + ".enabled", en->dump() + " is not true or false");
            }
            pc.enabled = en->get<bool>();
            pc.settings.erase("enabled");
        }
        // Gives later errors their place, for example "panel.json: children[0].components[1]".
        pc.where = file + ": " + at;
        // A detached component that only serves to run apply and is destroyed at the end of the
        // round. No object exists yet, so the fields get the node and a null object.
        std::unique_ptr<Component> probe = entry->make();
        PrefabFields fields(pc.settings, pc.where, r.assetsDir, &node, nullptr);
        entry->apply(*probe, fields);
        fields.CheckAllRead();
        if (!fields.Error().empty()) {
            // Stored directly, because Fail would put the file and path in front of the text.
            if (r.error.empty()) {
                r.error = fields.Error();
            }
            return false;
        }
        node.components.push_back(std::move(pc));
    }
    return true;
}

bool ParseNode(Reader& r, const std::string& file, const std::string& path, const nlohmann::json& j,
               PrefabNode& node, bool parentRect) {
    if (!j.is_object()) {
        return r.Fail(file, path, "an object is a JSON object");
    }
    // Comes before the key check, as "prefab" is not among the plain keys; MergeInclude does its
    // own check of an include node's fields.
    if (j.contains("prefab")) {
        return ParseInclude(r, file, path, j, node, parentRect);
    }
    static const std::vector<std::string> keys = {"name",      "active",     "layer",   "rect",
                                                  "transform", "components", "children"};
    for (auto it = j.begin(); it != j.end(); ++it) {
        if (std::find(keys.begin(), keys.end(), it.key()) == keys.end()) {
            return r.Fail(file, Join(path, it.key()), "unknown field");
        }
    }
    if (j.contains("rect") && j.contains("transform")) {
        return r.Fail(file, Join(path, "transform"), "an object has a rect or a transform, not both");
    }
    node.name = "Object";
    if (auto it = j.find("name"); it != j.end()) {
        // A slash would clash with object paths such as "Volume/Fill", where it separates the
        // names.
        if (!it->is_string() || it->get<std::string>().empty() ||
            it->get<std::string>().find('/') != std::string::npos) {
            return r.Fail(file, Join(path, "name"), it->dump() + " is not a name (text without '/')");
        }
        node.name = it->get<std::string>();
    }
    if (auto it = j.find("active"); it != j.end()) {
        if (!it->is_boolean()) {
            return r.Fail(file, Join(path, "active"), it->dump() + " is not true or false");
        }
        node.active = it->get<bool>();
    }
    // An explicit key decides; otherwise the parent does. A child with only a name becomes a rect
    // under a rect, and a plain transform under a plain one. The top object starts with parentRect
    // false.
    node.rect = j.contains("rect") || (!j.contains("transform") && parentRect);
    node.layer = node.rect ? Layers::NameToLayer("UI") : 0;
    if (auto it = j.find("layer"); it != j.end()) {
        // A value that is not text becomes -1 and so shares the error for an unknown layer name.
        const int layer = it->is_string() ? Layers::NameToLayer(it->get<std::string>()) : -1;
        if (layer < 0) {
            return r.Fail(file, Join(path, "layer"), it->dump() + " is not a layer name");
        }
        node.layer = layer;
    }
    if (auto it = j.find(node.rect ? "rect" : "transform"); it != j.end()) {
        if (!ParsePlacement(r, file, Join(path, it.key()), *it, node)) {
            return false;
        }
    }
    if (auto it = j.find("children"); it != j.end()) {
        if (!it->is_array()) {
            return r.Fail(file, Join(path, "children"), "is not a list");
        }
        // Sized once up front, so the list does not reallocate while a child is being filled
        // through its reference.
        node.children.resize(it->size());
        for (std::size_t i = 0; i < it->size(); ++i) {
            if (!ParseNode(r, file, Indexed(path, "children", i), (*it)[i], node.children[i], node.rect)) {
                return false;
            }
        }
    }
    // Components last: their references name the children.
    if (auto it = j.find("components"); it != j.end()) {
        if (!ParseComponents(r, file, Join(path, "components"), *it, node)) {
            return false;
        }
    }
    return true;
}

// Shared end of both entry points. It needs a fresh Reader, because it puts the top file on the
// include stack.
PrefabLoadResult Parse(Reader& r, const nlohmann::json& j, const std::string& source) {
    auto prefab = std::make_shared<Prefab>();
    prefab->source = source;
    prefab->assetsDir = r.assetsDir;
    // Only a pointer is kept, so the registry must outlive every prefab parsed with it.
    prefab->registry = &r.registry;
    if (!j.is_object()) {
        return {nullptr, source + ": a prefab is one JSON object"};
    }
    // With the top file on the stack, an include that leads back to it is refused as well.
    r.includeStack.push_back(source);
    if (!ParseNode(r, source, "", j, prefab->root, false)) {
        return {nullptr, r.error};
    }
    return {prefab, {}};
}

// Loaded prefabs by registry, folder and file. The start-up may fill it from a thread of its own
// (the files are read while the window opens); each look-up and insertion holds the lock.
struct PrefabCache {
    std::mutex lock;
    std::map<std::string, std::shared_ptr<const Prefab>> loaded;
};
// A function-local static is created on first use, and the language makes that safe between
// threads.
PrefabCache& Cache() {
    static PrefabCache cache;
    return cache;
}

} // namespace

// Returns the cached prefab if there is one, otherwise reads and parses the file. Only successes
// are stored, so a failed file is read again on the next call.
PrefabLoadResult LoadPrefab(std::string_view path, const std::string& assetsDir,
                            const PrefabRegistry& registry) {
    const std::string source(path);
    // The registry is part of the key by address, since the same file can parse differently with
    // other component types.
    const std::string key =
        std::to_string(reinterpret_cast<std::uintptr_t>(&registry)) + "\n" + assetsDir + "\n" + source;
    {
        // The lock is released before the file is read, so slow loads do not block each other. Two
        // threads may then both load one file; each gets a valid prefab and the later one stays in
        // the cache.
        std::lock_guard<std::mutex> hold(Cache().lock);
        if (auto it = Cache().loaded.find(key); it != Cache().loaded.end()) {
            return {it->second, {}};
        }
    }
    Reader r{assetsDir, registry, {}, {}};
    nlohmann::json j;
    if (!ReadFile(r, source, j, "", "")) {
        return {nullptr, r.error};
    }
    PrefabLoadResult result = Parse(r, j, source);
    if (result) {
        std::lock_guard<std::mutex> hold(Cache().lock);
        Cache().loaded[key] = result.prefab;
    }
    return result;
}

// Parses text that is already in memory and bypasses the cache. sourceName need not be a file: it
// labels errors and stands on the include stack.
PrefabLoadResult ParsePrefab(std::string_view json, std::string_view sourceName, const std::string& assetsDir,
                             const PrefabRegistry& registry) {
    const std::string source(sourceName);
    nlohmann::json j = nlohmann::json::parse(json, nullptr, false);
    if (j.is_discarded()) {
        return {nullptr, source + ": is not valid JSON"};
    }
    Reader r{assetsDir, registry, {}, {}};
    return Parse(r, j, source);
}

// Drops only the cache's share of each prefab; one still held by a caller lives on.
void ClearPrefabCache() {
    std::lock_guard<std::mutex> hold(Cache().lock);
    Cache().loaded.clear();
}

int FuzzLoadPrefab(const std::uint8_t* data, std::size_t size) {
    // As long as this folder does not exist, includes in the input end at the file check in
    // ResolveAssetPath.
    static const std::string assetsDir = "/nonexistent-fuzz-assets";
    (void)ParsePrefab(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz.json", assetsDir);
    return 0;
}

} // namespace engine
