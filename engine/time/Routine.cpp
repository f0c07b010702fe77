#include "engine/time/Routine.h"

#include "engine/base/Assert.h"
#include "engine/time/RoutineRunner.h"
#include "engine/time/Time.h"

#include <new>

namespace engine {
namespace {

// The address sanitizer should see every frame freed, so frames are not kept under it.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool keepFrames = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool keepFrames = false;
#else
constexpr bool keepFrames = true;
#endif
#else
constexpr bool keepFrames = true;
#endif

constexpr std::size_t frameStep = 64;    // frames are kept in classes of 64 bytes...
constexpr std::size_t frameClasses = 16; // ...up to 1 KB; bigger ones go to the heap each time
constexpr int framesKeptPerClass = 64;

struct FreeFrame {
    FreeFrame* next;
};

// Trivially destructible, so a frame freed while the thread's other locals are destroyed still
// finds it; `closed` then sends frames straight back to the heap.
struct FramePool {
    FreeFrame* heads[frameClasses];
    int counts[frameClasses];
    bool closed;
};
thread_local FramePool framePool{};

struct FramePoolCloser {
    ~FramePoolCloser() {
        framePool.closed = true;
        for (std::size_t c = 0; c < frameClasses; ++c) {
            while (FreeFrame* frame = framePool.heads[c]) {
                framePool.heads[c] = frame->next;
                ::operator delete(frame);
            }
            framePool.counts[c] = 0;
        }
    }
};
} // namespace

void* Routine::promise_type::operator new(std::size_t size) {
    const std::size_t c = (size + frameStep - 1) / frameStep - 1;
    if (!keepFrames || c >= frameClasses) {
        return ::operator new(size);
    }
    if (FreeFrame* frame = framePool.heads[c]) {
        framePool.heads[c] = frame->next;
        --framePool.counts[c];
        return frame;
    }
    return ::operator new((c + 1) * frameStep);
}

void Routine::promise_type::operator delete(void* frame, std::size_t size) noexcept {
    const std::size_t c = (size + frameStep - 1) / frameStep - 1;
    if (!keepFrames || c >= frameClasses || framePool.closed || framePool.counts[c] >= framesKeptPerClass) {
        ::operator delete(frame);
        return;
    }
    // The thread's list is emptied when the thread ends.
    thread_local FramePoolCloser closer;
    (void)closer;
    auto* kept = static_cast<FreeFrame*>(frame);
    kept->next = framePool.heads[c];
    framePool.heads[c] = kept;
    ++framePool.counts[c];
}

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
