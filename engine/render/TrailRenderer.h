#pragma once

#include "engine/base/Math.h"
#include "engine/object/Component.h"

#include <vector>

namespace engine {

/// Leaves a fading ribbon behind its object as it moves. The points it keeps are in world units.
class TrailRenderer : public Cloneable<TrailRenderer> {
public:
    /// Seconds a point lives (default 0.3 s).
    float time = 0.3f;
    /// Width at the head, in world units (default 0.1); it narrows to `endWidth` at the tail.
    float startWidth = 0.1f;
    float endWidth = 0.0f;
    Color startColor = Color::White();
    Color endColor = Color::White().WithAlpha(0);

    /// The fields a prefab sets, by name.
    template <class Field> void Fields(Field&& field) {
        field("time", time);
        field("startWidth", startWidth);
        field("endWidth", endWidth);
        field("startColor", startColor);
        field("endColor", endColor);
    }

    struct Point {
        Vector2 position;
        double born; // game time
    };
    const std::vector<Point>& Points() const { return points; }
    /// Forgets every point, so a reused object starts without an old trail.
    void Clear() { points.clear(); }

protected:
    void OnEnable() override;
    void LateUpdate() override;

private:
    std::vector<Point> points;
};

} // namespace engine
