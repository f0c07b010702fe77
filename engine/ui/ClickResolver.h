#pragma once

#include "engine/base/Math.h"

#include <optional>
#include <string>

namespace engine {

class GameObject;

/// Where a script's `click PATH` should press: the centre of `object`'s rect in design pixels,
/// if the object is active, visible (its canvas groups leave some alpha, it is on screen and not
/// clipped out by a mask), interactable (a control on it is, and its groups allow it) and not
/// covered by another raycast target. Otherwise nullopt with `why` saying which it is not.
/// Suits ScriptRunner::SetClickResolver.
std::optional<Vector2> ResolveUiClick(GameObject& object, std::string& why);

} // namespace engine
