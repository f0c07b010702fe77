#pragma once

#include "engine/base/Math.h"
#include "engine/object/FieldList.h"
#include "engine/object/GameObject.h"
#include "engine/object/Handle.h"

#include <nlohmann/json.hpp>

#include <initializer_list>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

namespace engine {

class GameObject;
struct PrefabNode;

/// The settings of one component in a prefab, read field by field by the component's factory.
///
/// Every Read leaves `out` unchanged and returns false when the field is absent; a field of the
/// wrong kind records an error naming the file, JSON path and field and also returns false.
/// Fields the factory never reads are errors too (a misspelt setting is never silently lost).
/// A factory runs twice: once on a detached component while the prefab loads (to validate), and
/// once on the real component while it is instantiated, before the object wakes. It must only
/// set fields: bind anything else in the component's Awake.
class PrefabFields {
public:
    /// Settings of one component (`settings` holds its fields besides "type").
    PrefabFields(const nlohmann::json& settings, std::string where, std::string assetsDir,
                 const PrefabNode* node, GameObject* owner);

    bool Has(std::string_view key) const;
    bool Read(std::string_view key, bool& out) const;
    bool Read(std::string_view key, int& out) const;
    bool Read(std::string_view key, float& out) const;
    bool Read(std::string_view key, double& out) const;
    bool Read(std::string_view key, std::string& out) const;
    /// [x, y].
    bool Read(std::string_view key, Vector2& out) const;
    /// [x, y] or [x, y, z] (z 0 when left out).
    bool Read(std::string_view key, Vector3& out) const;
    /// "#rrggbb" or "#rrggbbaa".
    bool Read(std::string_view key, Color& out) const;

    /// An enumeration given by name: `f.ReadEnum("axis", c.axis, {{"vertical", V}, {"horizontal", H}})`.
    template <class E>
    bool ReadEnum(std::string_view key, E& out,
                  std::initializer_list<std::pair<std::string_view, E>> names) const {
        std::string text;
        if (!Read(key, text)) {
            return false;
        }
        for (const auto& [name, value] : names) {
            if (name == text) {
                out = value;
                return true;
            }
        }
        std::string known;
        for (const auto& [name, value] : names) {
            known += (known.empty() ? "" : ", ") + std::string(name);
        }
        Fail(key, "\"" + text + "\" is not one of " + known);
        return false;
    }
    /// A value given as text and parsed by `parse` (std::optional<T>(std::string_view)), e.g. a
    /// game enumeration by member name: `f.ReadWith("animIn", c.animIn, game::FromString<ANIM_IN>)`.
    template <class T, class Parse> bool ReadWith(std::string_view key, T& out, Parse parse) const {
        std::string text;
        if (!Read(key, text)) {
            return false;
        }
        std::optional<T> value = parse(std::string_view(text));
        if (!value) {
            Fail(key, "\"" + text + "\" is not a valid value");
            return false;
        }
        out = *value;
        return true;
    }
    /// A component on this object ("") or on a descendant, by name path ("Fill", "Bar/Fill").
    /// The path is checked while loading; the handle is set while instantiating.
    template <class T> bool ReadRef(std::string_view key, Handle<T>& out) const {
        std::string path;
        if (!ReadRefPath(key, path)) {
            return false;
        }
        if (Transform* t = ResolvePath(path)) {
            if (T* c = t->GetGameObject().template GetComponent<T>()) {
                out = c;
                return true;
            }
            Fail(key, "\"" + path + "\" has no component of the expected type");
            return false;
        }
        return owner == nullptr; // validating: the path exists in the description
    }
    /// One field of a component's field list (engine/object/FieldList.h), by its type: a Handle to
    /// a GameObject by the path of the object, another Handle by ReadRef, a std::array as `key0`,
    /// `key1`..., anything else by Read.
    template <class T> bool ReadField(std::string_view key, T& out) const {
        if constexpr (std::is_same_v<T, Handle<GameObject>>) {
            Handle<Transform> transform;
            if (ReadRef(key, transform) && transform) {
                out = &transform->GetGameObject();
                return true;
            }
            return false;
        } else if constexpr (IsHandle<T>) {
            return ReadRef(key, out);
        } else if constexpr (requires { std::tuple_size<T>::value; }) {
            bool any = false;
            for (std::size_t i = 0; i < out.size(); ++i) {
                any = ReadField(std::string(key) + std::to_string(i), out[i]) || any;
            }
            return any;
        } else {
            return Read(key, out);
        }
    }

    /// A file path relative to the assets folder; it must stay inside it and exist. `out` is
    /// the full path.
    bool ReadAsset(std::string_view key, std::string& out) const;
    /// The raw JSON of a field (marked as read), or null when absent.
    const nlohmann::json* Raw(std::string_view key) const;
    /// Records an error at field `key`: "file: path.key: message".
    void Fail(std::string_view key, const std::string& message) const;

    const std::string& AssetsDir() const { return assetsDir; }
    /// True while instantiating (the factory runs on the real component); false while loading.
    bool Instantiating() const { return owner != nullptr; }
    /// The first error recorded, empty when none.
    const std::string& Error() const { return error; }
    /// Records "unknown field" for the first field nobody read.
    void CheckAllRead() const;

private:
    bool ReadRefPath(std::string_view key, std::string& out) const;
    Transform* ResolvePath(const std::string& path) const;
    const nlohmann::json* Find(std::string_view key) const;

    const nlohmann::json& settings;
    std::string where;
    std::string assetsDir;
    const PrefabNode* node;
    GameObject* owner;
    mutable std::set<std::string, std::less<>> read;
    mutable std::string error;
};

/// Reads every field of `component.Fields` (engine/object/FieldList.h) from `f`, in list order.
template <class C> void ReadPrefabFields(C& component, const PrefabFields& f) {
    component.Fields([&f](std::string_view key, auto& field) { f.ReadField(key, field); });
}

} // namespace engine
