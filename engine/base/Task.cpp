/*
 * Runs a Task's work on its own std::thread or, when LANEFIRE_THREADS is 0, from one process-wide
 * queue that RunQueuedTasks drains. Both ways go through State::RunOnce, so the work starts at
 * most once, whether Join or the queue reaches it first. The thread shares ownership of the State,
 * while the queue holds weak references, so an entry expires once its Task lets go. Destruction
 * and move assignment go through Finish, which raises the stop flag before it waits.
 */
#include "engine/base/Task.h"

#include <algorithm>
#include <chrono>
#include <deque>
#include <utility>

#if defined(__linux__)
#include <sched.h>
#endif

namespace engine {

unsigned UsableCores() {
#if defined(__linux__)
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) == 0) {
        return static_cast<unsigned>(std::max(CPU_COUNT(&set), 1));
    }
#endif
    // Also reached on Linux when the affinity call fails. hardware_concurrency may return 0 for
    // "unknown", hence the floor of 1.
    return std::max(std::thread::hardware_concurrency(), 1u);
}

struct Task::State {
    Work work;
    std::shared_ptr<std::atomic<bool>> stop = std::make_shared<std::atomic<bool>>(false);
    bool ran = false;

    // `ran` is set before the call, so work that re-enters here does not start again. Moving the
    // work into a local frees its captures when the call returns, not when the State dies.
    void RunOnce() {
        if (!ran) {
            ran = true;
            Work job = std::move(work);
            job(StopToken(stop));
        }
    }
};

namespace {
#if !LANEFIRE_THREADS
std::deque<std::weak_ptr<Task::State>>& Queue() {
    static std::deque<std::weak_ptr<Task::State>> queue;
    return queue;
}
#endif
} // namespace

Task::Task(Work work) : state(std::make_shared<State>()) {
    state->work = std::move(work);
#if LANEFIRE_THREADS
    thread = std::thread([s = state] { s->RunOnce(); });
#else
    Queue().push_back(state);
#endif
}

Task::~Task() {
    Finish();
}

Task::Task(Task&& other) noexcept
    : state(std::move(other.state))
#if LANEFIRE_THREADS
      ,
      thread(std::move(other.thread))
#endif
{
}

Task& Task::operator=(Task&& other) noexcept {
    if (this != &other) {
        // Must come first: assigning over a std::thread that is still joinable terminates the
        // program.
        Finish();
        state = std::move(other.state);
#if LANEFIRE_THREADS
        thread = std::move(other.thread);
#endif
    }
    return *this;
}

bool Task::Joinable() const {
#if LANEFIRE_THREADS
    return thread.joinable();
#else
    return state != nullptr;
#endif
}

void Task::Join() {
#if LANEFIRE_THREADS
    if (thread.joinable()) {
        thread.join();
    }
#else
    if (state) {
        state->RunOnce();
        state.reset();
    }
#endif
}

void Task::RequestStop() {
    if (state) {
        state->stop->store(true, std::memory_order_relaxed);
    }
}

void Task::Finish() {
    if (!state) {
        return;
    }
    RequestStop();
#if LANEFIRE_THREADS
    if (thread.joinable()) {
        thread.join();
    }
#else
    state->ran = true; // dropped from the queue unrun: its owner is gone
    state->work = nullptr;
#endif
    state.reset();
}

int RunQueuedTasks(double budgetSeconds) {
#if LANEFIRE_THREADS
    (void)budgetSeconds;
    return 0;
#else
    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    int ran = 0;
    auto& queue = Queue();
    while (!queue.empty()) {
        std::shared_ptr<Task::State> next = queue.front().lock();
        queue.pop_front();
        if (!next || next->ran) {
            continue;
        }
        next->RunOnce();
        ++ran;
        // Checked after a task has run, so a budget of 0 still runs one, and a long task can
        // overrun the budget.
        if (std::chrono::duration<double>(Clock::now() - start).count() >= budgetSeconds) {
            break;
        }
    }
    return ran;
#endif
}

int QueuedTasks() {
#if LANEFIRE_THREADS
    return 0;
#else
    int count = 0;
    for (const auto& entry : Queue()) {
        if (auto s = entry.lock(); s && !s->ran) {
            ++count;
        }
    }
    return count;
#endif
}

} // namespace engine
