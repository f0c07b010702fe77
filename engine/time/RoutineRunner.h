#pragma once

#include "engine/time/Routine.h"

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

namespace engine {

class Time;

/// Identifies one started routine; 0 is none.
struct RoutineId {
    std::uint64_t value = 0;
    explicit operator bool() const { return value != 0; }
    bool operator==(const RoutineId&) const = default;
};

/// Steps routines. Each routine has an owner (a component); stopping the owner's routines
/// destroys their frames. A routine stopped while it runs ends at its next suspension.
class RoutineRunner {
public:
    using Owner = const void*;

    explicit RoutineRunner(const Time& time);
    ~RoutineRunner();
    RoutineRunner(const RoutineRunner&) = delete;
    RoutineRunner& operator=(const RoutineRunner&) = delete;

    /// Runs `routine` at once up to its first suspension, then keeps stepping it.
    /// Returns none when the routine finished within that first run.
    RoutineId Start(Owner owner, Routine routine);
    void Stop(RoutineId id);
    void StopAll(Owner owner);
    bool IsRunning(RoutineId id) const;
    /// Number of live routines owned by `owner` (all owners when null).
    int Count(Owner owner = nullptr) const;

    /// Resumes routines waiting for the next frame, for seconds, or for a predicate.
    void RunFramePhase();
    /// Resumes routines waiting for a fixed step; call after each fixed step.
    void RunFixedPhase();
    /// Resumes routines waiting for the end of the frame.
    void RunEndOfFramePhase();

    const Time& GetTime() const { return time; }
    std::int64_t FixedSteps() const { return fixedSteps; }
    std::int64_t EndOfFramePasses() const { return endPasses; }

private:
    struct Entry;
    template <class Due> void RunPhase(Due&& due);
    void Resume(std::size_t index);
    void Remove(std::size_t index);
    void Compact();
    void CountOwner(Owner owner);
    void UncountOwner(Owner owner);

    const Time& time;
    std::vector<std::unique_ptr<Entry>> entries;
    std::unordered_map<Owner, int> ownerCounts;
    // Finished entries and count nodes kept for the next routines, so starting one allocates
    // nothing once a game has warmed up.
    std::vector<std::unique_ptr<Entry>> spareEntries;
    std::vector<std::unordered_map<Owner, int>::node_type> spareCounts;
    std::uint64_t nextId = 1;
    std::int64_t fixedSteps = 0;
    std::int64_t endPasses = 0;
    bool needsCompaction = false;
    int phaseDepth = 0;
};

} // namespace engine
