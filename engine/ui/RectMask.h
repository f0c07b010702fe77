#pragma once

#include "engine/object/Component.h"

namespace engine {

/// Clips its object's graphics and everything below it to its rect (as an upright rectangle on
/// screen): the viewport of a scroll list.
class RectMask : public Cloneable<RectMask> {};

} // namespace engine
