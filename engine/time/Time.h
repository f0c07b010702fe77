#pragma once

#include <cstdint>

namespace engine {

/// Frame time as game code reads it. Game time is scaled by `timeScale`; unscaled time is not.
/// Inside a fixed step, `DeltaTime()` is the fixed step.
class Time {
public:
    static constexpr double DefaultFixedDeltaTime = 0.02;
    /// A frame never advances game time by more than this, so a stall does not fast-forward play.
    static constexpr float DefaultMaximumDeltaTime = 1.0f / 3.0f;

    /// Seconds of game time this frame (the fixed step inside a fixed step).
    float DeltaTime() const { return inFixedStep ? static_cast<float>(fixedDeltaTime) : deltaTime; }
    /// Seconds of real time this frame, independent of the time scale.
    float UnscaledDeltaTime() const { return unscaledDeltaTime; }
    /// Game seconds since start (the fixed-step time inside a fixed step).
    double GameTime() const { return inFixedStep ? fixedTime : time; }
    /// Real seconds since start, independent of the time scale.
    double UnscaledTime() const { return unscaledTime; }
    double FixedTime() const { return fixedTime; }
    float TimeScale() const { return timeScale; }
    /// Sets the time scale; negative values are taken as 0.
    void SetTimeScale(float scale) { timeScale = scale < 0 ? 0 : scale; }
    float FixedDeltaTime() const { return static_cast<float>(fixedDeltaTime); }
    void SetFixedDeltaTime(double step) { fixedDeltaTime = step > 0 ? step : DefaultFixedDeltaTime; }
    /// Frames begun since start; the first frame is 1.
    std::int64_t FrameCount() const { return frameCount; }
    bool InFixedStep() const { return inFixedStep; }

    /// Starts a frame that took `unscaledSeconds` of real time since the previous one.
    void BeginFrame(double unscaledSeconds);
    /// How many fixed steps are due this frame; consumes them from the accumulator.
    int TakeFixedSteps();
    /// Enters or leaves one fixed step (advances the fixed-step clock on entry).
    void BeginFixedStep();
    void EndFixedStep() { inFixedStep = false; }

private:
    float deltaTime = 0;
    float unscaledDeltaTime = 0;
    double fixedDeltaTime = DefaultFixedDeltaTime; // kept in double so the fixed clock does not drift
    float maximumDeltaTime = DefaultMaximumDeltaTime;
    float timeScale = 1;
    double time = 0;
    double unscaledTime = 0;
    double fixedTime = 0;
    double fixedAccumulator = 0;
    std::int64_t frameCount = 0;
    bool inFixedStep = false;
};

} // namespace engine
