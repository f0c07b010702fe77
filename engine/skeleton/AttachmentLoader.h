#pragma once

#include "engine/skeleton/JsonFields.h"
#include "engine/skeleton/SkeletonData.h"

namespace engine::skeletonjson {

/// Reads one vector attachment (polygon, ellipse, circle, rect, line) and tessellates it.
Attachment LoadAttachment(const Json& value, const std::string& name, const std::string& path);

} // namespace engine::skeletonjson
