/*
 * Fluent setters and controls that act on a pooled tween through its manager. Each call looks the
 * record up again through Record() and does nothing if the tween has ended, so no record pointer
 * is kept between calls. Setters return a copy of the handle for chaining, and their changes are
 * read when the manager next steps or finishes the tween.
 */
#include "engine/tween/TweenHandle.h"

#include "engine/base/Assert.h"
#include "engine/tween/TweenManager.h"

namespace engine {

detail::TweenRecord* TweenHandle::Record() const {
    // The manager's generation check makes a stale handle find nothing.
    return manager ? manager->Find(index, generation) : nullptr;
}

TweenHandle TweenHandle::SetEase(Ease ease) const {
    detail::TweenRecord* r = Record();
    if (!r) {
        return *this;
    }
    r->ease = ease;
    // Makes the manager evaluate the curve without a parameter, so a value left by an earlier
    // two-argument call is ignored.
    r->hasEaseParameter = false;
    return *this;
}

TweenHandle TweenHandle::SetEase(Ease ease, float parameter) const {
    detail::TweenRecord* r = Record();
    if (!r) {
        return *this;
    }
    r->ease = ease;
    r->hasEaseParameter = true;
    r->easeParameter = parameter;
    return *this;
}

TweenHandle TweenHandle::SetDelay(float seconds) const {
    detail::TweenRecord* r = Record();
    if (!r) {
        return *this;
    }
    // Once started, the delay has been used up and the start value captured, so a later call
    // changes nothing. Negative input becomes 0.
    if (!r->started) {
        r->delay = seconds > 0 ? seconds : 0;
    }
    return *this;
}

TweenHandle TweenHandle::SetUpdate(TimeMode mode) const {
    detail::TweenRecord* r = Record();
    if (!r) {
        return *this;
    }
    r->timeMode = mode;
    return *this;
}

TweenHandle TweenHandle::SetUnscaled(bool unscaled) const {
    return SetUpdate(unscaled ? TimeMode::Unscaled : TimeMode::Game);
}

TweenHandle TweenHandle::SetLoops(int loops, LoopType type) const {
    detail::TweenRecord* r = Record();
    if (!r) {
        return *this;
    }
    // Zero has no meaning as a count, and any negative value would be treated as endless by the
    // manager's loops < 0 tests.
    ENGINE_ASSERT(loops != 0 && loops >= -1, "SetLoops takes a cycle count of 1 or more, or -1 for endless");
    r->loops = loops;
    r->loopType = type;
    return *this;
}

// On a tween that has already ended, the callback is dropped without being called.
TweenHandle TweenHandle::OnComplete(detail::TweenCallback<void()> callback) const {
    detail::TweenRecord* r = Record();
    if (!r) {
        return *this;
    }
    r->onComplete = std::move(callback);
    return *this;
}

TweenHandle TweenHandle::SetTarget(Object& target) const {
    detail::TweenRecord* r = Record();
    if (!r) {
        return *this;
    }
    ENGINE_ASSERT(!r->hasTarget || r->target == target.Id(),
                  "SetTarget is for value tweens; a tween made on a target keeps that target");
    r->hasTarget = true;
    // Stores the id, not a pointer; the manager resolves it on each step and releases the tween
    // when nothing is found.
    r->target = target.Id();
    return *this;
}

void TweenHandle::Kill(bool complete) const {
    detail::TweenRecord* r = Record();
    if (!r) {
        return;
    }
    // KillAt takes only an index and checks no generation, so the lookup above is what keeps a
    // stale handle from ending a newer tween in the same slot.
    manager->KillAt(index, complete);
}

void TweenHandle::Pause() const {
    detail::TweenRecord* r = Record();
    if (!r) {
        return;
    }
    // Step still resolves the target before testing this flag, so a paused tween is released if
    // its target is destroyed.
    r->paused = true;
}

void TweenHandle::Play() const {
    detail::TweenRecord* r = Record();
    if (!r) {
        return;
    }
    r->paused = false;
}

bool TweenHandle::IsActive() const {
    return Record() != nullptr;
}

// A tween still waiting out its delay counts as playing; only the paused flag is tested.
bool TweenHandle::IsPlaying() const {
    detail::TweenRecord* r = Record();
    if (!r) {
        return false;
    }
    return !r->paused;
}

} // namespace engine
