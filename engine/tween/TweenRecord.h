#pragma once

#include "engine/base/Math.h"
#include "engine/object/Object.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TimeMode.h"

#include "engine/tween/TweenCallback.h"
#include <cstdint>

namespace engine::detail {

/// Up to four animated floats: one coordinate, a vector, a colour.
struct TweenValue {
    float v[4] = {0, 0, 0, 0};

    static TweenValue Of(float x) { return {{x, 0, 0, 0}}; }
    static TweenValue Of(Vector3 p) { return {{p.x, p.y, p.z, 0}}; }
    static TweenValue Of(Color c) { return {{c.r, c.g, c.b, c.a}}; }
    Vector3 AsVector3() const { return {v[0], v[1], v[2]}; }
    Color AsColor() const { return {v[0], v[1], v[2], v[3]}; }
};

struct TweenRecord;
/// Reads the start value from the target when the tween begins (after its delay).
using TweenCapture = void (*)(Object& target, TweenRecord& record);
/// Writes the value at eased progress `eased` (0..1, beyond for overshooting curves).
/// `target` is null only for tweens without a target.
using TweenApply = void (*)(Object* target, TweenRecord& record, float eased);

/// One slot of the manager's pool. Reused after the tween ends; `generation` tells handles apart.
struct TweenRecord {
    std::uint64_t serial = 0; // creation order; work started in a frame skips tweens born after it
    std::uint32_t generation = 1;
    bool alive = false;
    bool started = false; // the delay has passed and the start value was read
    bool paused = false;
    bool hasTarget = false;
    bool inApply = false; // a setter of ours is running: release the slot after it returns
    bool hasEaseParameter = false;
    Ease ease = Ease::OutQuad;
    TimeMode timeMode = TimeMode::Game;
    LoopType loopType = LoopType::Restart;
    ObjectId target;
    TweenCapture capture = nullptr;
    TweenApply apply = nullptr;
    TweenValue from;
    TweenValue to;
    float extra[2] = {0, 0}; // kind-specific settings (the punch's vibrato and elasticity)
    float easeParameter = 0;
    float duration = 0;
    float delay = 0; // seconds still to wait before starting
    float elapsed = 0;
    int loops = 1; // cycles in all; −1 repeats forever
    int loopsDone = 0;
    TweenCallback<void(const TweenValue&)> setter; // value tweens only
    TweenCallback<void()> onComplete;
};

/// Component-wise interpolation that lands exactly on `from` at 0 and on `to` at 1.
TweenValue Interpolate(const TweenRecord& record, float eased);

} // namespace engine::detail
