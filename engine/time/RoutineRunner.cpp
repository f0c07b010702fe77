/*
 * Steps coroutines on behalf of their owners, resuming a suspended one when its wait comes due.
 * Start wraps a routine in a heap entry and runs it to its first suspension; after that the three
 * phase methods go through RunPhase, which filters entries with a due test and passes them to
 * Resume. A removed routine leaves a null slot instead of shifting the list, and Compact drops
 * such slots once phaseDepth is back to zero. This lets a routine start or stop others, or itself,
 * while a loop further up still holds an index.
 */
#include "engine/time/RoutineRunner.h"

#include "engine/base/Log.h"
#include "engine/time/Time.h"

#include <string>

namespace engine {

struct RoutineRunner::Entry {
    RoutineId id;
    Owner owner = nullptr;
    Routine routine;
    RoutineState state;
    bool running = false;
    bool stopped = false;
};

namespace {
// Waits are compared with a little slack so that 30 frames of 1/60 s make a 0.5 s wait.
constexpr double timeSlack = 1e-6;
// At most this many finished entries and owner count nodes are kept for reuse.
constexpr std::size_t spareLimit = 256;

// Keeps the entry list stable while it is walked or changed; compacts when the outermost user leaves.
struct DepthGuard {
    int& depth;
    explicit DepthGuard(int& d) : depth(d) { ++depth; }
    ~DepthGuard() { --depth; }
};
} // namespace

RoutineRunner::RoutineRunner(const Time& time_) : time(time_) {}

RoutineRunner::~RoutineRunner() {
    // The raised depth keeps Compact from shifting the list under this loop if a frame being
    // destroyed stops another routine.
    ++phaseDepth;
    for (auto& entry : entries) {
        entry.reset();
    }
}

RoutineId RoutineRunner::Start(Owner owner, Routine routine) {
    if (routine.IsDone()) {
        return {};
    }
    std::unique_ptr<Entry> entry;
    if (!spareEntries.empty()) {
        entry = std::move(spareEntries.back());
        spareEntries.pop_back();
    } else {
        entry = std::make_unique<Entry>();
    }
    Entry* e = entry.get();
    // Ids count up from 1 and do not come from the reused entry, so an id kept from a finished
    // routine matches no later one.
    e->id = RoutineId{nextId++};
    e->owner = owner;
    e->routine = std::move(routine);
    e->state.runner = this;
    e->state.leaf = e->routine.handle;
    // The promise points into the entry. That address holds while the vector grows, because only
    // the owning pointers move.
    e->routine.handle.promise().state = &e->state;
    entries.push_back(std::move(entry));
    CountOwner(owner);
    // Copied before the first run: a routine that ends in it has its entry cleared or freed by
    // Remove.
    const RoutineId id = e->id;
    {
        DepthGuard guard(phaseDepth);
        Resume(entries.size() - 1);
    }
    Compact();
    return id;
}

void RoutineRunner::Resume(std::size_t index) {
    // The resumed routine may start others and make the list reallocate, so the entry is held by
    // its own address and not by a reference to the slot.
    Entry* e = entries[index].get();
    e->running = true;
    e->state.leaf.resume();
    e->running = false;
    if (e->routine.IsDone()) {
        if (auto error = e->routine.handle.promise().exception) {
            try {
                std::rethrow_exception(error);
            } catch (const std::exception& ex) {
                Log::Error(std::string("routine stopped by an exception: ") + ex.what());
            } catch (...) {
                Log::Error("routine stopped by an unknown exception");
            }
        }
        Remove(index);
    } else if (e->stopped) {
        Remove(index);
    }
}

void RoutineRunner::Remove(std::size_t index) {
    auto& slot = entries[index];
    if (!slot) {
        return;
    }
    UncountOwner(slot->owner);
    // Moved out first: destroying the frame may run code that stops other routines.
    std::unique_ptr<Entry> dead = std::move(slot);
    needsCompaction = true;
    DepthGuard guard(phaseDepth);
    // Replacing the routine destroys its frame. The guard above holds off compaction meanwhile, so
    // indices held by callers stay right.
    dead->routine = Routine();
    if (spareEntries.size() < spareLimit) {
        dead->id = {};
        dead->owner = nullptr;
        dead->state = RoutineState{};
        dead->running = false;
        dead->stopped = false;
        spareEntries.push_back(std::move(dead));
    }
}

void RoutineRunner::CountOwner(Owner owner) {
    auto it = ownerCounts.find(owner);
    if (it != ownerCounts.end()) {
        ++it->second;
    } else if (!spareCounts.empty()) {
        auto node = std::move(spareCounts.back());
        spareCounts.pop_back();
        // A node extracted from the map allows its key to be changed, so it can serve a new owner
        // without an allocation.
        node.key() = owner;
        node.mapped() = 1;
        ownerCounts.insert(std::move(node));
    } else {
        ownerCounts.emplace(owner, 1);
    }
}

void RoutineRunner::UncountOwner(Owner owner) {
    auto it = ownerCounts.find(owner);
    // The count drops inside the condition: going from 2 to 1 returns here, while 1 to 0 falls
    // through and takes the node out. StopAll relies on this when it treats an absent owner as
    // having nothing to stop.
    if (it == ownerCounts.end() || --it->second > 0) {
        return;
    }
    if (spareCounts.size() < spareLimit) {
        spareCounts.push_back(ownerCounts.extract(it));
    } else {
        ownerCounts.erase(it);
    }
}

void RoutineRunner::Compact() {
    if (phaseDepth != 0 || !needsCompaction) {
        return;
    }
    std::erase_if(entries, [](const std::unique_ptr<Entry>& e) { return e == nullptr; });
    needsCompaction = false;
}

void RoutineRunner::Stop(RoutineId id) {
    if (!id) {
        return;
    }
    {
        DepthGuard guard(phaseDepth);
        for (std::size_t i = 0; i < entries.size(); ++i) {
            Entry* e = entries[i].get();
            if (e && e->id == id) {
                if (e->running) {
                    // A coroutine must not be destroyed while it executes, so it is only marked
                    // here; Resume removes it once control comes back.
                    e->stopped = true;
                } else {
                    Remove(i);
                }
                break;
            }
        }
    }
    Compact();
}

void RoutineRunner::StopAll(Owner owner) {
    if (!ownerCounts.contains(owner)) {
        return;
    }
    {
        DepthGuard guard(phaseDepth);
        // The size is read again on each pass, so a routine of this owner that is started by a
        // frame being destroyed is stopped too.
        for (std::size_t i = 0; i < entries.size(); ++i) {
            Entry* e = entries[i].get();
            if (e && e->owner == owner && !e->stopped) {
                if (e->running) {
                    e->stopped = true;
                } else {
                    Remove(i);
                }
            }
        }
    }
    Compact();
}

bool RoutineRunner::IsRunning(RoutineId id) const {
    for (const auto& e : entries) {
        if (e && e->id == id) {
            // A routine stopped during its own run reads as not running at once, although Count
            // includes it until Resume removes it.
            return !e->stopped;
        }
    }
    return false;
}

int RoutineRunner::Count(Owner owner) const {
    if (owner == nullptr) {
        int total = 0;
        for (const auto& [key, count] : ownerCounts) {
            total += count;
        }
        return total;
    }
    auto it = ownerCounts.find(owner);
    return it == ownerCounts.end() ? 0 : it->second;
}

template <class Due> void RoutineRunner::RunPhase(Due&& due) {
    {
        DepthGuard guard(phaseDepth);
        // Routines started during this phase wait for the next one.
        const std::size_t count = entries.size();
        for (std::size_t i = 0; i < count; ++i) {
            Entry* e = entries[i].get();
            // The running test keeps a routine that itself triggers a phase from being resumed
            // inside its own execution.
            if (e && !e->stopped && !e->running && due(e->state.wait)) {
                Resume(i);
            }
        }
    }
    Compact();
}

void RoutineRunner::RunFramePhase() {
    const std::int64_t frame = time.FrameCount();
    const double gameTime = time.GameTime();
    const double realTime = time.UnscaledTime();
    RunPhase([&](const RoutineState::Wait& wait) {
        // A wait marked 7 is passed over in frame 7 and can come due from frame 8 on, even if its
        // time has already been reached.
        if (wait.mark >= frame) {
            return false;
        }
        switch (wait.kind) {
        case WaitKind::NextFrame:
            return true;
        case WaitKind::GameSeconds:
            return gameTime + timeSlack >= wait.until;
        case WaitKind::RealSeconds:
            return realTime + timeSlack >= wait.until;
        case WaitKind::Until:
            return !wait.predicate || wait.predicate();
        case WaitKind::EndOfFrame:
        case WaitKind::FixedStep:
            return false;
        }
        return false;
    });
}

void RoutineRunner::RunFixedPhase() {
    // Counted up before the walk: when the count goes from 3 to 4, waits marked 3 or lower are
    // due, and one marked 4 is left for the fifth step.
    const std::int64_t step = ++fixedSteps;
    RunPhase(
        [&](const RoutineState::Wait& wait) { return wait.kind == WaitKind::FixedStep && wait.mark < step; });
}

void RoutineRunner::RunEndOfFramePhase() {
    const std::int64_t pass = ++endPasses;
    RunPhase([&](const RoutineState::Wait& wait) {
        return wait.kind == WaitKind::EndOfFrame && wait.mark < pass;
    });
}

} // namespace engine
