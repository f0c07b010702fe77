#pragma once

#include "engine/object/World.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TimeMode.h"
#include "engine/tween/TweenHandle.h"
#include "engine/tween/TweenRecord.h"

#include <cstdint>
#include <deque>
#include <vector>

namespace engine {

/// Runs every tween of a world, once per frame after LateUpdate (`FramePhase::Tweens`).
/// Reach it with `world.Service<TweenManager>()`; tweens are usually made with `Tween::…`.
/// Tweens live in a reused pool: starting one may allocate (its callbacks), running does not.
/// A tween whose target is destroyed stops silently, without its completion.
class TweenManager : public WorldService {
public:
    explicit TweenManager(World& world);
    ~TweenManager() override;
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;

    /// The time mode given to tweens created from now on that do not set their own (default Game).
    void SetDefaultTimeMode(TimeMode mode) { defaultTimeMode = mode; }
    TimeMode DefaultTimeMode() const { return defaultTimeMode; }
    /// The ease given to tweens created from now on that do not set their own (default OutQuad).
    void SetDefaultEase(Ease ease) { defaultEase = ease; }
    Ease DefaultEase() const { return defaultEase; }

    /// Ends every tween on `target`; with `complete` each jumps to its end and calls its
    /// completion. Tweens started by those completions are kept. Returns how many ended.
    int Kill(const Object& target, bool complete = false);
    /// Ends every tween of this world, as Kill(target, complete).
    int KillAll(bool complete = false);
    /// Holds every tween on `target` where it is; returns how many were playing.
    int Pause(const Object& target);
    /// Resumes every paused tween on `target`; returns how many were paused.
    int Play(const Object& target);
    /// `target` has a tween that has not ended (paused and delayed ones count).
    bool IsTweening(const Object& target) const;
    /// Tweens that have not ended yet.
    int ActiveCount() const { return activeCount; }

    /// Advances every playing tween by its clock's seconds. The frame hook calls this with the
    /// frame's game and real deltas; call it directly only to drive tweens without a frame loop.
    void Advance(float gameSeconds, float realSeconds);

    /// What a new tween animates and how; used by the `Tween` factories.
    struct Request {
        Object* target = nullptr;               // null for a value tween
        detail::TweenCapture capture = nullptr; // null when `from` is given
        detail::TweenApply apply = nullptr;
        detail::TweenValue from;
        detail::TweenValue to;
        float duration = 0;
        float extra[2] = {0, 0};
        detail::TweenCallback<void(const detail::TweenValue&)> setter;
    };
    /// Starts a tween from `request` with the manager's defaults.
    TweenHandle Start(Request request);

private:
    friend class TweenHandle;

    detail::TweenRecord* Find(std::uint32_t index, std::uint32_t generation);
    const detail::TweenRecord* Find(std::uint32_t index, std::uint32_t generation) const;
    void Step(std::uint32_t index, float seconds);
    void Begin(detail::TweenRecord& record, Object* target);
    /// Writes the value at `eased` and reports whether the tween is still alive afterwards.
    bool ApplyAt(std::uint32_t index, Object* target, float eased);
    void KillAt(std::uint32_t index, bool complete);
    void Finish(std::uint32_t index, Object* target);
    void Release(std::uint32_t index);
    float EndProgress(const detail::TweenRecord& record) const;
    float Eased(const detail::TweenRecord& record, float progress) const;

    World& world;
    int hookId = 0;
    TimeMode defaultTimeMode = TimeMode::Game;
    Ease defaultEase = Ease::OutQuad;
    /// Slots made with the manager; more are made when more tweens run at once.
    static constexpr std::uint32_t ReadySlots = 128;
    // A deque keeps records in place while callbacks start tweens in the middle of an update.
    std::deque<detail::TweenRecord> records;
    std::vector<std::uint32_t> freeSlots;
    std::uint64_t nextSerial = 1;
    int activeCount = 0;
};

} // namespace engine
