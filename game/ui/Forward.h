#pragma once

// What the header of a game widget or panel names of the engine: values, components, references
// to them, and the widgets it points at without reaching into them. Include this instead of
// spelling the block out again; a header that calls into a widget includes that widget's own.

#include "engine/base/Math.h"
#include "engine/object/Component.h"
#include "engine/object/Handle.h"

#include <array>
#include <string>

namespace engine {
class Button;
class GameObject;
class Image;
class Text;
} // namespace engine
