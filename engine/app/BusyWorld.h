#pragma once

#include "engine/object/World.h"

#include <cstdint>

namespace engine {

/// A world kept busy for benchmarks: `objects` objects whose Update moves them along a path (three
/// in four are children of another, so world positions walk a chain), `routines` routines that wait
/// a game-time interval and wake again, spread so a few wake every frame, and `tweens` endless
/// scale tweens on the first objects (at most one per object).
class BusyWorld {
public:
    BusyWorld(int objects, int routines, int tweens = 0);

    /// One 1/60 s frame.
    void Step() { world.Step(1.0 / 60); }
    World& GetWorld() { return world; }
    /// Updates and routine wake-ups so far (read it, so the work cannot be optimised away).
    std::int64_t Work() const { return work; }

private:
    World world;
    std::int64_t work = 0;
};

} // namespace engine
