#include "engine/render/TrailRenderer.h"

#include "engine/object/GameObject.h"
#include "engine/object/World.h"

namespace engine {

void TrailRenderer::LateUpdate() {
    const double now = GetWorld().GetTime().GameTime();
    std::erase_if(points, [&](const Point& p) { return now - p.born > time; });
    const Vector2 here = GetTransform().Position().xy();
    if (points.empty() || (points.back().position - here).Length() > 1e-4f) {
        points.push_back({here, now});
    }
}

} // namespace engine
