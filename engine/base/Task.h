#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <thread>

// Builds without threads: the browser build without shared memory (a std::thread there aborts).
// A test build may set LANEFIRE_THREADS=0 itself to run the queue on the desktop.
#ifndef LANEFIRE_THREADS
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
#define LANEFIRE_THREADS 0
#else
#define LANEFIRE_THREADS 1
#endif
#endif

namespace engine {

/// Whether Task runs its work on a thread of its own.
inline constexpr bool HaveThreads = LANEFIRE_THREADS != 0;

/// The cores this process may run on: its affinity mask where the system has one (a process
/// held to two cores of a large machine gets 2), else the machine's count; at least 1.
unsigned UsableCores();

/// Asks a task's work to stop early; the work polls it.
class StopToken {
public:
    StopToken() = default;
    explicit StopToken(std::shared_ptr<const std::atomic<bool>> flag_) : flag(std::move(flag_)) {}
    bool stop_requested() const { return flag && flag->load(std::memory_order_relaxed); }

private:
    std::shared_ptr<const std::atomic<bool>> flag;
};

/// One piece of work off the frame: on a thread of its own where the build has threads; without
/// threads it waits in a queue that the main loop works through, one task at a time between frames
/// (RunQueuedTasks), and Join runs it at once if it has not run yet. Like a joining thread: moving
/// a task over another, or destroying it, asks the other's work to stop and waits for it (work not
/// started yet is dropped).
class Task {
public:
    using Work = std::function<void(StopToken)>;

    Task() = default;
    explicit Task(Work work);
    ~Task();
    Task(Task&& other) noexcept;
    Task& operator=(Task&& other) noexcept;
    Task(const Task&) = delete;
    Task& operator=(const Task&) = delete;

    /// True from start until Join, as for a thread (also after the work ended, until joined).
    bool Joinable() const;
    /// Waits for the work to end; without threads runs it now unless it has run.
    void Join();
    void RequestStop();

    struct State;

private:
    void Finish(); // stop, then join

    std::shared_ptr<State> state;
#if LANEFIRE_THREADS
    std::thread thread;
#endif
};

/// Without threads: runs queued tasks, oldest first, until the queue is empty or `budgetSeconds`
/// have passed (at least one runs); returns how many ran. With threads there is never a queue.
int RunQueuedTasks(double budgetSeconds = 0.008);
/// Tasks queued and not run yet (0 with threads).
int QueuedTasks();

} // namespace engine
