#pragma once

#include "engine/base/Math.h"
#include "engine/render/Bitmap.h"
#include "engine/render/Rect.h"

#include <cstddef>
#include <vector>

namespace contactsheet {

/// The indices of `areas` (screen pixels, y down) in which `frame` holds fewer than `minPixels`
/// pixels that differ from `empty` (by more than a rounding error): cells that drew nothing.
/// Areas of no size are skipped.
std::vector<std::size_t> BlankAreas(const engine::Bitmap& frame, const std::vector<engine::Rect>& areas,
                                    engine::Color empty, int minPixels = 40);

} // namespace contactsheet
