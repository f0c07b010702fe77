#pragma once

#include "engine/object/CloneMap.h"
#include "engine/object/Handle.h"

#include <array>
#include <cstddef>
#include <string_view>
#include <type_traits>

namespace engine {

// A component may list the fields a prefab sets, each once, with the name the prefab gives it:
//
//     template <class Field> void Fields(Field&& field) {
//         field("FG", FG);           // a reference (a Handle): a component, or an object
//         field("value", value);     // a setting: bool, int, float, double, string, Vector2/3, Color
//         field("lane", lanes);      // a std::array of either: "lane0", "lane1", ...
//     }
//
// The prefab reader reads them (engine::ReadPrefabFields); RemapReferences points a copy's
// references at the copy's own parts, so OnCloned needs no list of its own.

template <class T> inline constexpr bool IsHandle = false;
template <class T> inline constexpr bool IsHandle<Handle<T>> = true;

/// In a copy (Component::OnCloned), every reference that `component.Fields` lists and that
/// pointed into the cloned objects now points at the clone.
template <class C> void RemapReferences(C& component, const CloneMap& map) {
    component.Fields([&map](std::string_view, auto& field) {
        using F = std::remove_cvref_t<decltype(field)>;
        if constexpr (IsHandle<F>) {
            field = map.Remap(field);
        } else if constexpr (requires { std::tuple_size<F>::value; }) {
            if constexpr (IsHandle<typename F::value_type>) {
                for (auto& element : field) {
                    element = map.Remap(element);
                }
            }
        }
    });
}

} // namespace engine
