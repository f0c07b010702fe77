/*
 * Advances the real and game clocks once per frame and pays scaled time into an accumulator, from
 * which whole fixed steps are drawn.
 */
#include "engine/time/Time.h"

#include <algorithm>

namespace engine {

void Time::BeginFrame(double unscaledSeconds) {
    unscaledSeconds = std::max(0.0, unscaledSeconds);
    ++frameCount;
    unscaledDeltaTime = static_cast<float>(unscaledSeconds);
    unscaledTime += unscaledSeconds;
    // The cap applies before the scale: a 1 s frame at scale 2 adds 2/3 s of game time.
    const double scaled = std::min<double>(unscaledSeconds, maximumDeltaTime) * timeScale;
    deltaTime = static_cast<float>(scaled);
    time += scaled;
    fixedAccumulator += scaled;
}

int Time::TakeFixedSteps() {
    // A small tolerance keeps 0.02 s frames from skipping a step to rounding.
    constexpr double epsilon = 1e-9;
    int steps = 0;
    while (fixedAccumulator + epsilon >= fixedDeltaTime) {
        fixedAccumulator -= fixedDeltaTime;
        ++steps;
    }
    // The tolerance can admit a step slightly early and leave a tiny negative remainder.
    if (fixedAccumulator < 0) {
        fixedAccumulator = 0;
    }
    return steps;
}

void Time::BeginFixedStep() {
    inFixedStep = true;
    fixedTime += fixedDeltaTime;
}

} // namespace engine
