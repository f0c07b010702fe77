#pragma once

#include "engine/base/Coroutine.h"

#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

namespace engine {

class RoutineRunner;
struct RoutineState;

/// What a suspended routine waits for.
enum class WaitKind : std::uint8_t {
    NextFrame,   ///< resumes in the next frame's routine phase
    GameSeconds, ///< resumes once game time reaches `until` (frozen while the time scale is 0)
    RealSeconds, ///< resumes once unscaled time reaches `until`
    EndOfFrame,  ///< resumes at the end of the current frame, after drawing
    FixedStep,   ///< resumes after the next fixed step
    Until,       ///< resumes in the first routine phase where the predicate holds
};

/// A routine: a C++20 coroutine that belongs to a component and is stepped by the engine.
///
///     Routine Blink(Image& image) {
///         for (;;) { image.enabled = !image.enabled; co_await WaitForSeconds(0.5f); }
///     }
///
/// A routine can await another routine; the caller resumes when the callee finishes.
class [[nodiscard]] Routine {
public:
    struct promise_type;
    using Handle = coro::handle<promise_type>;

    struct FinalAwaiter {
        bool await_ready() const noexcept { return false; }
        void await_suspend(Handle finished) noexcept;
        void await_resume() const noexcept {}
    };

    struct promise_type {
        RoutineState* state = nullptr; // shared by a routine and the routines it awaits
        coro::handle<> continuation;   // the awaiting routine, when nested
        bool startingInline = false;   // true while the awaiting routine runs its first step
        std::exception_ptr exception;

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        coro::suspend_always initial_suspend() noexcept { return {}; }
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept { exception = std::current_exception(); }

        // Frames come from small per-thread free lists by size, so a game that keeps starting
        // routines of the same kinds allocates nothing for them once warmed.
        static void* operator new(std::size_t size);
        static void operator delete(void* frame, std::size_t size) noexcept;
    };

    Routine() = default;
    Routine(Routine&& other) noexcept : handle(std::exchange(other.handle, {})) {}
    Routine& operator=(Routine&& other) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    bool IsDone() const { return !handle || handle.done(); }

    // Awaiting a routine runs it as a nested step of the awaiting one.
    bool await_ready() const noexcept { return IsDone(); }
    // Runs the awaited routine's first step in place; the parent goes on at once when it finished.
    // (No handle is returned for symmetric transfer: that needs tail calls, which some WebAssembly
    // runtimes lack.)
    bool await_suspend(Handle parent) noexcept;
    void await_resume() const;

private:
    friend class RoutineRunner;
    explicit Routine(Handle h) : handle(h) {}
    Handle handle;
};

/// Per scheduled routine: what its innermost running step waits for.
struct RoutineState {
    struct Wait {
        WaitKind kind = WaitKind::NextFrame;
        double until = 0;      // GameSeconds / RealSeconds deadline
        std::int64_t mark = 0; // frame, fixed step or end-of-frame pass when the wait began
        std::function<bool()> predicate;
    };

    RoutineRunner* runner = nullptr;
    Routine::Handle leaf; // the step to resume: the top routine or the innermost awaited one
    Wait wait;
};

namespace detail {
void SetWait(Routine::Handle h, WaitKind kind, double seconds);
void SetWaitUntil(Routine::Handle h, std::function<bool()> predicate);

struct WaitAwaiter {
    WaitKind kind;
    double seconds = 0;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const { SetWait(h, kind, seconds); }
    void await_resume() const noexcept {}
};
} // namespace detail

/// Waits `seconds` of game time; a wait of 0 still lasts until the next frame.
class WaitForSeconds {
public:
    constexpr explicit WaitForSeconds(float seconds_) : seconds(seconds_) {}
    float Seconds() const { return seconds; }
    detail::WaitAwaiter operator co_await() const { return {WaitKind::GameSeconds, seconds}; }

private:
    float seconds;
};

/// Waits `seconds` of real time, whatever the time scale.
class WaitForSecondsRealtime {
public:
    constexpr explicit WaitForSecondsRealtime(float seconds_) : seconds(seconds_) {}
    detail::WaitAwaiter operator co_await() const { return {WaitKind::RealSeconds, seconds}; }

private:
    float seconds;
};

/// Waits until the next frame.
struct NextFrame {
    detail::WaitAwaiter operator co_await() const { return {WaitKind::NextFrame, 0}; }
};

/// Waits until the end of this frame, after drawing.
struct EndOfFrame {
    detail::WaitAwaiter operator co_await() const { return {WaitKind::EndOfFrame, 0}; }
};

/// Waits until after the next fixed step.
struct FixedStep {
    detail::WaitAwaiter operator co_await() const { return {WaitKind::FixedStep, 0}; }
};

/// Waits until `predicate` holds, checked once per frame.
///
/// GCC 12 destroys a temporary awaited in a `co_await` expression twice when it holds a lambda
/// whose captures have destructors (a shared_ptr captured by value). Capture by reference, or
/// name the waiter first: `WaitUntil ready([op] { return op->IsDone(); }); co_await ready;`.
class WaitUntil {
public:
    explicit WaitUntil(std::function<bool()> predicate_) : predicate(std::move(predicate_)) {}

    bool await_ready() const { return predicate(); }
    void await_suspend(Routine::Handle h) { detail::SetWaitUntil(h, std::move(predicate)); }
    void await_resume() const noexcept {}

private:
    std::function<bool()> predicate;
};

} // namespace engine
