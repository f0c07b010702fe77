#include "engine/tween/TweenManager.h"

#include <algorithm>

namespace engine {

using detail::TweenRecord;

namespace {
// Frame deltas are floats: thirty steps of 1/60 s may sum to a hair under 0.5 s. Without this
// slack a tween would end one frame late, a step of a few microseconds short of its end.
constexpr float TimeSlack = 1e-5f;
} // namespace

TweenManager::TweenManager(World& world_) : world(world_) {
    // Slots for the tweens a busy screen runs at once, made now: a match reaching a new high of
    // tweens at once late in play makes none. Taken in index order, as slots made on demand are.
    freeSlots.reserve(ReadySlots);
    for (std::uint32_t i = 0; i < ReadySlots; ++i) {
        records.emplace_back();
        freeSlots.push_back(ReadySlots - 1 - i);
    }
    hookId = world.AddPhaseHook(FramePhase::Tweens, [this] {
        const Time& time = world.GetTime();
        Advance(time.DeltaTime(), time.UnscaledDeltaTime());
    });
}

TweenManager::~TweenManager() {
    world.RemovePhaseHook(hookId);
}

TweenHandle TweenManager::Start(Request request) {
    std::uint32_t index = 0;
    if (!freeSlots.empty()) {
        index = freeSlots.back();
        freeSlots.pop_back();
    } else {
        index = static_cast<std::uint32_t>(records.size());
        records.emplace_back();
        // Ending a tween pushes its slot here; the room is made now so that never allocates.
        if (freeSlots.capacity() < records.size()) {
            freeSlots.reserve(2 * records.size());
        }
    }
    TweenRecord& r = records[index];
    const std::uint32_t generation = r.generation;
    r = TweenRecord{};
    r.generation = generation;
    r.serial = nextSerial++;
    r.alive = true;
    r.hasTarget = request.target != nullptr;
    if (request.target) {
        r.target = request.target->Id();
    }
    r.ease = defaultEase;
    r.timeMode = defaultTimeMode;
    r.capture = request.capture;
    r.apply = request.apply;
    r.from = request.from;
    r.to = request.to;
    r.duration = std::max(0.0f, request.duration);
    r.extra[0] = request.extra[0];
    r.extra[1] = request.extra[1];
    r.setter = std::move(request.setter);
    ++activeCount;
    return TweenHandle(this, index, generation);
}

void TweenManager::Advance(float gameSeconds, float realSeconds) {
    // Tweens started by callbacks during this pass wait for the next frame.
    const std::uint64_t limit = nextSerial;
    const auto count = static_cast<std::uint32_t>(records.size());
    for (std::uint32_t i = 0; i < count; ++i) {
        const TweenRecord& r = records[i];
        if (r.alive && r.serial < limit) {
            Step(i, r.timeMode == TimeMode::Game ? gameSeconds : realSeconds);
        }
    }
}

void TweenManager::Step(std::uint32_t index, float seconds) {
    TweenRecord& r = records[index];
    Object* target = nullptr;
    if (r.hasTarget) {
        target = Object::Resolve(r.target);
        if (!target) {
            Release(index);
            return;
        }
    }
    if (r.paused) {
        return;
    }
    if (!r.started) {
        r.delay -= seconds;
        if (r.delay > TimeSlack) {
            return;
        }
        seconds = std::max(0.0f, -r.delay);
        r.delay = 0;
        Begin(r, target);
    }
    r.elapsed += seconds;
    if (r.elapsed + TimeSlack >= r.duration) {
        const int cycles = r.duration > 0 ? static_cast<int>((r.elapsed + TimeSlack) / r.duration) : 1;
        if (r.loops >= 0 && r.loopsDone + cycles >= r.loops) {
            Finish(index, target);
            return;
        }
        // Endless loops only need the parity, and must not overflow.
        r.loopsDone = r.loops < 0 ? (r.loopsDone + cycles) % 2 : r.loopsDone + cycles;
        r.elapsed = r.duration > 0 ? std::max(0.0f, r.elapsed - static_cast<float>(cycles) * r.duration) : 0;
    }
    const float progress = r.duration > 0 ? std::min(1.0f, r.elapsed / r.duration) : 1;
    ApplyAt(index, target, Eased(r, progress));
}

void TweenManager::Begin(TweenRecord& record, Object* target) {
    if (record.capture && target) {
        record.capture(*target, record);
    }
    record.started = true;
}

float TweenManager::Eased(const TweenRecord& record, float progress) const {
    if (record.loopType == LoopType::Yoyo && record.loopsDone % 2 == 1) {
        progress = 1 - progress;
    }
    return record.hasEaseParameter ? EvaluateEase(record.ease, progress, record.easeParameter)
                                   : EvaluateEase(record.ease, progress);
}

float TweenManager::EndProgress(const TweenRecord& record) const {
    const int lastCycle = record.loops < 0 ? record.loopsDone : record.loops - 1;
    return record.loopType == LoopType::Yoyo && lastCycle % 2 == 1 ? 0.0f : 1.0f;
}

bool TweenManager::ApplyAt(std::uint32_t index, Object* target, float eased) {
    TweenRecord& r = records[index];
    r.inApply = true;
    r.apply(target, r, eased);
    r.inApply = false;
    if (!r.alive) {
        // Killed by its own setter: the slot could not be recycled while that setter ran.
        r.setter = nullptr;
        r.onComplete = nullptr;
        freeSlots.push_back(index);
        return false;
    }
    return true;
}

void TweenManager::Finish(std::uint32_t index, Object* target) {
    if (!ApplyAt(index, target, EndProgress(records[index]))) {
        return;
    }
    // The slot is free before the callback runs, so whatever it starts or kills sees this
    // tween as ended.
    detail::TweenCallback<void()> callback = std::move(records[index].onComplete);
    Release(index);
    if (callback) {
        callback();
    }
}

void TweenManager::KillAt(std::uint32_t index, bool complete) {
    TweenRecord& r = records[index];
    Object* target = r.hasTarget ? Object::Resolve(r.target) : nullptr;
    if (!complete || (r.hasTarget && !target)) {
        Release(index);
        return;
    }
    if (r.inApply) {
        // Completed from inside its own setter: the setter is writing a value right now, so
        // only the completion is left to do.
        detail::TweenCallback<void()> callback = std::move(r.onComplete);
        Release(index);
        if (callback) {
            callback();
        }
        return;
    }
    if (!r.started) {
        Begin(r, target);
    }
    Finish(index, target);
}

void TweenManager::Release(std::uint32_t index) {
    TweenRecord& r = records[index];
    if (!r.alive) {
        return;
    }
    r.alive = false;
    ++r.generation;
    --activeCount;
    if (r.inApply) {
        return; // ApplyAt recycles the slot once the setter has returned
    }
    r.setter = nullptr;
    r.onComplete = nullptr;
    freeSlots.push_back(index);
}

int TweenManager::Kill(const Object& target, bool complete) {
    const ObjectId id = target.Id();
    const std::uint64_t limit = nextSerial;
    int killed = 0;
    // Completions may start tweens (appended, or in freed slots): the serial limit keeps them.
    for (std::uint32_t i = 0; i < records.size(); ++i) {
        const TweenRecord& r = records[i];
        if (r.alive && r.hasTarget && r.target == id && r.serial < limit) {
            KillAt(i, complete);
            ++killed;
        }
    }
    return killed;
}

int TweenManager::KillAll(bool complete) {
    const std::uint64_t limit = nextSerial;
    int killed = 0;
    for (std::uint32_t i = 0; i < records.size(); ++i) {
        const TweenRecord& r = records[i];
        if (r.alive && r.serial < limit) {
            KillAt(i, complete);
            ++killed;
        }
    }
    return killed;
}

int TweenManager::Pause(const Object& target) {
    int changed = 0;
    for (TweenRecord& r : records) {
        if (r.alive && r.hasTarget && r.target == target.Id() && !r.paused) {
            r.paused = true;
            ++changed;
        }
    }
    return changed;
}

int TweenManager::Play(const Object& target) {
    int changed = 0;
    for (TweenRecord& r : records) {
        if (r.alive && r.hasTarget && r.target == target.Id() && r.paused) {
            r.paused = false;
            ++changed;
        }
    }
    return changed;
}

bool TweenManager::IsTweening(const Object& target) const {
    return std::any_of(records.begin(), records.end(), [&](const TweenRecord& r) {
        return r.alive && r.hasTarget && r.target == target.Id();
    });
}

TweenRecord* TweenManager::Find(std::uint32_t index, std::uint32_t generation) {
    if (index >= records.size()) {
        return nullptr;
    }
    TweenRecord& r = records[index];
    return r.alive && r.generation == generation ? &r : nullptr;
}

const TweenRecord* TweenManager::Find(std::uint32_t index, std::uint32_t generation) const {
    return const_cast<TweenManager*>(this)->Find(index, generation);
}

} // namespace engine
