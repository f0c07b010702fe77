#pragma once

#include <chrono>
#include <cstdint>

namespace engine {

/// Where frame time comes from: the real clock when playing, a fixed step when headless.
class ClockSource {
public:
    virtual ~ClockSource() = default;
    /// Seconds since the clock started.
    virtual double Now() = 0;
    /// Called once per frame, before `Now()` is read for it.
    virtual void Tick() {}
};

/// The machine's monotonic clock.
class RealClock final : public ClockSource {
public:
    RealClock() : start(std::chrono::steady_clock::now()) {}
    double Now() override {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }

private:
    std::chrono::steady_clock::time_point start;
};

/// Advances by exactly 1/stepsPerSecond each frame (1/60 s by default), however fast the
/// machine runs. The time is computed from the frame count, so it carries no rounding drift.
class FixedStepClock final : public ClockSource {
public:
    explicit FixedStepClock(int stepsPerSecond = 60) : rate(stepsPerSecond) {}
    double Now() override { return static_cast<double>(ticks) / rate; }
    void Tick() override { ++ticks; }
    std::int64_t Ticks() const { return ticks; }

private:
    int rate;
    std::int64_t ticks = 0;
};

} // namespace engine
