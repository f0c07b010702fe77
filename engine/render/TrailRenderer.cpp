#include "engine/render/TrailRenderer.h"

#include "engine/object/GameObject.h"
#include "engine/object/World.h"

#include <algorithm>

namespace engine {

void TrailRenderer::OnEnable() {
    // Room for a whole trail at up to 120 frames a second, made when the object comes on (a pool
    // warms its objects before play): grown point by point, each trail's first seconds allocated.
    points.reserve(static_cast<std::size_t>(std::max(time, 0.0f) * 120.0f) + 2);
}

void TrailRenderer::LateUpdate() {
    const double now = GetWorld().GetTime().GameTime();
    std::erase_if(points, [&](const Point& p) { return now - p.born > time; });
    const Vector2 here = GetTransform().Position().xy();
    if (points.empty() || (points.back().position - here).Length() > 1e-4f) {
        points.push_back({here, now});
    }
}

} // namespace engine
