#pragma once

#include "game/core/EnumText.h"

#include "engine/ui/prefab/PrefabFields.h"

#include <string_view>

namespace game {

/// Reads a game enumeration from a prefab field by member name ("FADE_ALPHA").
template <NamedEnum E> bool ReadEnum(const engine::PrefabFields& fields, std::string_view key, E& out) {
    return fields.ReadWith(key, out, [](std::string_view name) { return FromString<E>(name); });
}

} // namespace game
