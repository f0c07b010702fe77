#pragma once

#include "engine/tween/Ease.h"
#include "engine/tween/TimeMode.h"
#include "engine/tween/TweenCallback.h"

#include <cstdint>
#include <functional>

namespace engine {

class Object;
class TweenManager;
namespace detail {
struct TweenRecord;
}

/// A small copyable reference to one tween, for the fluent setup and later control:
///     Tween::Move(t, {0, 1, 0}, 0.5f).SetEase(Ease::OutBack).SetDelay(0.2f).OnComplete(fn);
/// Generational: once the tween has ended (completed or killed) every call does nothing and
/// IsActive() is false, even if its pool slot was reused. Must not outlive its world.
class TweenHandle {
public:
    TweenHandle() = default;

    /// Sets the easing curve (default: the manager's, OutQuad) and its parameter (see Ease).
    TweenHandle SetEase(Ease ease) const;
    TweenHandle SetEase(Ease ease, float parameter) const;
    /// Seconds to wait before starting (default 0); only meaningful before the tween starts.
    /// The start value is read from the target when the delay has passed.
    TweenHandle SetDelay(float seconds) const;
    /// The clock this tween counts (default: the manager's default time mode, at creation).
    TweenHandle SetUpdate(TimeMode mode) const;
    /// SetUpdate(Unscaled) when true, SetUpdate(Game) when false.
    TweenHandle SetUnscaled(bool unscaled) const;
    /// Runs `loops` cycles in all (default 1; −1 forever). Completion comes after the last one.
    TweenHandle SetLoops(int loops, LoopType type = LoopType::Restart) const;
    /// Called once when the tween reaches its end or is killed with completion; replaces any
    /// earlier callback. It may start, kill, pause or resume tweens, this target's included.
    /// Kept in the tween's slot without allocating when its captures are small.
    TweenHandle OnComplete(detail::TweenCallback<void()> callback) const;
    /// Ties a value tween to `target`: it can then be killed, paused and queried by that target,
    /// and it stops silently when the target is destroyed. Tweens made on a target already have it.
    TweenHandle SetTarget(Object& target) const;

    /// Ends the tween. With `complete` it first jumps to its end value and calls OnComplete.
    void Kill(bool complete = false) const;
    /// Kill(true).
    void Complete() const { Kill(true); }
    /// Holds the tween (and its delay) where it is until Play().
    void Pause() const;
    /// Resumes a paused tween.
    void Play() const;
    /// The tween has not ended yet (it may be paused or still waiting for its delay).
    bool IsActive() const;
    /// Active and not paused.
    bool IsPlaying() const;
    explicit operator bool() const { return IsActive(); }

private:
    friend class TweenManager;
    TweenHandle(TweenManager* manager_, std::uint32_t index_, std::uint32_t generation_)
        : manager(manager_), index(index_), generation(generation_) {}
    detail::TweenRecord* Record() const;

    TweenManager* manager = nullptr;
    std::uint32_t index = 0;
    std::uint32_t generation = 0;
};

} // namespace engine
