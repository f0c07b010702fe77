#include "engine/time/Routine.h"

#include "engine/base/Assert.h"
#include "engine/time/RoutineRunner.h"
#include "engine/time/Time.h"

namespace engine {

Routine& Routine::operator=(Routine&& other) noexcept {
    if (this != &other) {
        if (handle) {
            handle.destroy();
        }
        handle = std::exchange(other.handle, {});
    }
    return *this;
}

Routine::~Routine() {
    if (handle) {
        handle.destroy();
    }
}

bool Routine::await_suspend(Handle parent) noexcept {
    auto& promise = handle.promise();
    promise.state = parent.promise().state;
    promise.continuation = parent;
    if (promise.state) {
        promise.state->leaf = handle;
    }
    promise.startingInline = true;
    handle.resume();
    promise.startingInline = false;
    // Finished in its first step: the parent goes on without suspending (the leaf is the parent again).
    return !handle.done();
}

void Routine::await_resume() const {
    if (handle && handle.promise().exception) {
        std::rethrow_exception(handle.promise().exception);
    }
}

void Routine::FinalAwaiter::await_suspend(Handle finished) noexcept {
    auto& promise = finished.promise();
    if (promise.continuation) {
        if (promise.state) {
            promise.state->leaf = Handle::from_address(promise.continuation.address());
        }
        // A routine that finishes in its first step returns to its parent's await_suspend, which goes
        // on; one resumed later by the runner resumes the parent here.
        if (!promise.startingInline) {
            promise.continuation.resume();
        }
    }
}

namespace detail {

static RoutineState& StateOf(Routine::Handle h) {
    RoutineState* state = h.promise().state;
    ENGINE_ASSERT(state && state->runner, "a routine must be started with StartRoutine before it can wait");
    return *state;
}

void SetWait(Routine::Handle h, WaitKind kind, double seconds) {
    RoutineState& state = StateOf(h);
    const RoutineRunner& runner = *state.runner;
    const Time& time = runner.GetTime();
    RoutineState::Wait& wait = state.wait;
    wait.kind = kind;
    wait.predicate = nullptr;
    wait.until = 0;
    switch (kind) {
    case WaitKind::GameSeconds:
        wait.until = time.GameTime() + seconds;
        wait.mark = time.FrameCount();
        break;
    case WaitKind::RealSeconds:
        wait.until = time.UnscaledTime() + seconds;
        wait.mark = time.FrameCount();
        break;
    case WaitKind::FixedStep:
        wait.mark = runner.FixedSteps();
        break;
    case WaitKind::EndOfFrame:
        wait.mark = runner.EndOfFramePasses();
        break;
    case WaitKind::NextFrame:
    case WaitKind::Until:
        wait.mark = time.FrameCount();
        break;
    }
}

void SetWaitUntil(Routine::Handle h, std::function<bool()> predicate) {
    SetWait(h, WaitKind::Until, 0);
    StateOf(h).wait.predicate = std::move(predicate);
}

} // namespace detail
} // namespace engine
