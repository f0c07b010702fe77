/*
 * Keeps a current entry and a queue for each track, moves their time on in Update and writes the
 * blended result in Apply. A switch hangs the old current entry on the new one as mixingFrom, so
 * entries that are fading out form a chain, which ApplyEntry walks recursively and blends from the
 * oldest up. Entries taken out of play wait in `disposed` until the next Update, which moves them
 * to `spare` for NewEntry to reuse. Completions are gathered while the tracks advance and reported
 * after the last track is done.
 */
#include "engine/skeleton/AnimationState.h"

#include "engine/base/Assert.h"
#include "engine/base/Log.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Rapid switches build a chain of entries still blending out; beyond this depth the oldest is
// dropped, its weight being negligible by then.
constexpr int MaxMixDepth = 4;

// Maps an angle to [-180, 180). Blending from 10 to 350 degrees, the difference 340 becomes 340 -
// 360 * floor(520 / 360) = -20, so the bone turns back by 20.
float WrapDegrees(float d) {
    return d - 360.0f * std::floor((d + 180.0f) / 360.0f);
}

// `to` holds the new values on entry and the result on return: alpha 0 gives `from`, alpha 1 keeps
// `to`. The loops run over `to` and index `from`, so both poses must be sized for the same
// skeleton.
void Blend(const Pose& from, Pose& to, float alpha) {
    for (std::size_t i = 0; i < to.bones.size(); ++i) {
        const BoneLocal& a = from.bones[i];
        BoneLocal& b = to.bones[i];
        b.x = Lerp(a.x, b.x, alpha);
        b.y = Lerp(a.y, b.y, alpha);
        // The short way round, so a blend never spins a bone through a full turn.
        b.rotation = a.rotation + WrapDegrees(b.rotation - a.rotation) * alpha;
        b.scaleX = Lerp(a.scaleX, b.scaleX, alpha);
        b.scaleY = Lerp(a.scaleY, b.scaleY, alpha);
    }
    for (std::size_t i = 0; i < to.slotColors.size(); ++i) {
        to.slotColors[i] = Lerp(from.slotColors[i], to.slotColors[i], alpha);
    }
    // Attachments switch to the new entry's at once: shapes cannot be blended.
}

} // namespace

// A looping entry wraps, so with duration 2 a trackTime of 5 gives 1 and exactly 2 gives 0; a
// non-looping one holds its last frame. A duration of 0 must return early, as fmod by 0 is NaN.
float TrackEntry::AnimationTime() const {
    const float d = animation->duration;
    if (d <= 0) {
        return 0;
    }
    return loop ? std::fmod(trackTime, d) : std::min(trackTime, d);
}

// trackTime is not wrapped, so a looping entry reads as complete from the end of its first loop
// on.
bool TrackEntry::IsComplete() const {
    return trackTime >= animation->duration;
}

// Entries a track can hold at once: the current one, those it still blends from, a few queued.
constexpr std::size_t EntriesPerTrack = MaxMixDepth + 4;

AnimationState::AnimationState(std::shared_ptr<const SkeletonData> data_) : data(std::move(data_)) {
    // Room for what play needs, made now rather than on the first switch, blend or completion
    // that needs it (those come mid-match).
    disposed.reserve(EntriesPerTrack * 2);
    spare.reserve(EntriesPerTrack * 2);
    completed.reserve(EntriesPerTrack * 2);
    if (data) {
        // Poses are sized up front, one for each blend depth, so that a blend only has to copy
        // into them.
        for (int depth = 0; depth < MaxMixDepth; ++depth) {
            scratch.emplace_back().SetToSetup(*data);
        }
    }
}

AnimationState::~AnimationState() = default;

AnimationState::Track* AnimationState::EnsureTrack(int track) {
    ENGINE_ASSERT(track >= 0 && track < MaxTracks, "track index out of range: use tracks 0 to 15");
    if (std::size_t(track) >= tracks.size()) {
        // Lower tracks are created along with the one asked for: track 3 on an empty state adds
        // four. Growing the vector moves the tracks, so a pointer returned earlier is no longer
        // valid.
        const std::size_t added = std::size_t(track) + 1 - tracks.size();
        tracks.resize(std::size_t(track) + 1);
        for (std::size_t i = tracks.size() - added; i < tracks.size(); ++i) {
            tracks[i].queue.reserve(EntriesPerTrack - MaxMixDepth);
        }
        // The entries a new track will use, made with it.
        const std::size_t wanted = EntriesPerTrack * tracks.size();
        spare.reserve(wanted);
        disposed.reserve(wanted);
        completed.reserve(wanted);
        // `spare` is shared by all tracks, and entries already in it count: two new tracks top it
        // up to 16.
        while (spare.size() < EntriesPerTrack * added) {
            spare.push_back(std::make_unique<TrackEntry>());
        }
    }
    return &tracks[std::size_t(track)];
}

std::unique_ptr<TrackEntry> AnimationState::NewEntry(int track, const Animation& animation, bool loop) {
    std::unique_ptr<TrackEntry> entry;
    if (spare.empty()) {
        entry = std::make_unique<TrackEntry>();
    } else {
        entry = std::move(spare.back());
        spare.pop_back();
        *entry = TrackEntry(); // every setting back to its default, the callback dropped
    }
    entry->animation = &animation;
    entry->track = track;
    entry->loop = loop;
    return entry;
}

void AnimationState::Dispose(std::unique_ptr<TrackEntry> entry) {
    // Null is accepted, so ClearTrack can hand over the `current` of an idle track.
    if (entry) {
        disposed.push_back(std::move(entry));
    }
}

TrackEntry* AnimationState::SetAnimation(int track, std::string_view name, bool loop) {
    const Animation* animation = data ? data->FindAnimation(name) : nullptr;
    if (!animation) {
        Log::Warning((data ? data->sourceName : std::string("skeleton without data")) + ": no animation \"" +
                     std::string(name) + "\"");
        return nullptr;
    }
    Track& t = *EnsureTrack(track);
    for (auto& queued : t.queue) {
        Dispose(std::move(queued));
    }
    t.queue.clear();
    auto entry = NewEntry(track, *animation, loop);
    if (t.current) {
        entry->mixDuration = GetMix(t.current->animation, *animation);
        TrackEntry* tail = t.current.get();
        // Cuts the chain before the new entry joins it. With A playing, fading from B, B from C
        // and C from D, depth reaches 3 at C and D is disposed; A, B, C and the new entry make
        // MaxMixDepth.
        for (int depth = 1; tail->mixingFrom; ++depth) {
            if (depth >= MaxMixDepth - 1) {
                Dispose(std::move(tail->mixingFrom));
                break;
            }
            tail = tail->mixingFrom.get();
        }
        entry->mixingFrom = std::move(t.current);
    }
    t.current = std::move(entry);
    return t.current.get();
}

TrackEntry* AnimationState::AddAnimation(int track, std::string_view name, bool loop, float delay) {
    const Animation* animation = data ? data->FindAnimation(name) : nullptr;
    Track* t = animation ? EnsureTrack(track) : nullptr;
    // The entry to follow is the last one queued, or else the current one; with neither,
    // SetAnimation starts the animation at once.
    const TrackEntry* last = !t ? nullptr : !t->queue.empty() ? t->queue.back().get() : t->current.get();
    if (!last) {
        return SetAnimation(track, name, loop); // also reports an unknown name
    }
    auto entry = NewEntry(track, *animation, loop);
    entry->mixDuration = GetMix(last->animation, *animation);
    if (delay <= 0) {
        const float d = last->animation->duration;
        float end = last->trackTime;
        // A loop of 2 s at trackTime 5 ends at 2 * (1 + 2) = 6, so a delay of -0.5 starts the
        // entry at 5.5. A non-looping entry of 2 s at trackTime 3 gives 3, which is due on the
        // next Update.
        if (d > 0) {
            end = last->loop ? d * (1 + std::floor(last->trackTime / d)) : std::max(d, last->trackTime);
        }
        delay = std::max(0.0f, end + delay);
    }
    entry->delay = delay;
    t->queue.push_back(std::move(entry));
    return t->queue.back().get();
}

TrackEntry* AnimationState::GetCurrent(int track) const {
    return track >= 0 && std::size_t(track) < tracks.size() ? tracks[std::size_t(track)].current.get()
                                                            : nullptr;
}

void AnimationState::ClearTrack(int track) {
    if (track < 0 || std::size_t(track) >= tracks.size()) {
        return;
    }
    Track& t = tracks[std::size_t(track)];
    // Whatever the entry is still blending from goes with it through mixingFrom; Update takes the
    // chain apart later.
    Dispose(std::move(t.current));
    for (auto& queued : t.queue) {
        Dispose(std::move(queued));
    }
    t.queue.clear();
}

void AnimationState::ClearTracks() {
    for (std::size_t i = 0; i < tracks.size(); ++i) {
        ClearTrack(int(i));
    }
}

// Moves an entry and the chain it fades from. A negative timeScale counts as 0, so time never runs
// backwards.
void AnimationState::Advance(TrackEntry& entry, float seconds, bool report) {
    const float delta = seconds * std::max(0.0f, entry.timeScale);
    const float before = entry.trackTime;
    entry.trackTime += delta;
    const float d = entry.animation->duration;
    if (report && delta > 0) {
        if (d <= 0) {
            // An animation without length completes once, on its first step from time 0.
            if (before <= 0) {
                completed.push_back(&entry);
            }
        } else if (entry.loop) {
            // One completion for each loop end passed: with duration 2, going from 1.5 to 6.5
            // gives 3 - 0 = 3.
            for (float n = std::floor(entry.trackTime / d) - std::floor(before / d); n > 0; --n) {
                completed.push_back(&entry);
            }
        } else if (before < d && entry.trackTime >= d) {
            completed.push_back(&entry);
        }
    }
    if (entry.mixingFrom) {
        // The fade runs on this entry's scaled time, so a timeScale of 0 holds the fade as well.
        entry.mixTime += delta;
        if (entry.mixTime >= entry.mixDuration) {
            Dispose(std::move(entry.mixingFrom));
        } else {
            // Passes the unscaled seconds, because the older entry applies its own timeScale;
            // entries fading out report no completions.
            Advance(*entry.mixingFrom, seconds, false);
        }
    }
}

void AnimationState::Update(float deltaSeconds) {
    ENGINE_ASSERT(!dispatching, "AnimationState::Update called from a completion callback; defer it");
    // Entries disposed before this update are no longer referenced: kept for reuse, with the
    // entries they were still blending from.
    for (std::unique_ptr<TrackEntry>& entry : disposed) {
        for (std::unique_ptr<TrackEntry> e = std::move(entry); e;) {
            // The rest of the chain is detached first, so that each entry lands in `spare` on its
            // own.
            std::unique_ptr<TrackEntry> next = std::move(e->mixingFrom);
            e->onComplete = nullptr;
            spare.push_back(std::move(e));
            e = std::move(next);
        }
    }
    disposed.clear();
    const float seconds = std::max(0.0f, deltaSeconds) * std::max(0.0f, timeScale);
    for (Track& t : tracks) {
        if (!t.current) {
            continue;
        }
        Advance(*t.current, seconds, true);
        // Start every queued entry that became due, carrying over the time past its start.
        while (!t.queue.empty() && t.current->trackTime >= t.queue.front()->delay) {
            const float speed = t.current->timeScale;
            // Divided by the old entry's speed because Advance applies the new entry's own: 0.5
            // past the start at speed 2 is 0.25 s.
            const float over = speed > 0 ? (t.current->trackTime - t.queue.front()->delay) / speed : 0.0f;
            std::unique_ptr<TrackEntry> next = std::move(t.queue.front());
            t.queue.erase(t.queue.begin());
            next->mixingFrom = std::move(t.current);
            t.current = std::move(next);
            Advance(*t.current, over, true);
        }
    }
    dispatching = true;
    // Callbacks may switch or clear tracks: the entries they remove wait in `disposed`, so the
    // pointers here stay valid. Looping by index matters, as opening a new track in a callback can
    // reallocate `completed`.
    for (std::size_t i = 0; i < completed.size(); ++i) {
        TrackEntry& entry = *completed[i];
        if (entry.onComplete) {
            entry.onComplete(entry);
        }
        if (onComplete) {
            onComplete(entry);
        }
    }
    completed.clear();
    dispatching = false;
}

void AnimationState::ApplyEntry(TrackEntry& entry, Pose& pose, std::size_t depth) {
    // Without a blend time the old entry is ignored at once, which also keeps the division below
    // from dividing by 0.
    if (!entry.mixingFrom || entry.mixDuration <= 0) {
        entry.animation->Apply(*data, entry.AnimationTime(), pose);
        return;
    }
    // Entries started from the queue do not cut the chain, so it can grow deeper than the poses
    // made in the constructor.
    if (scratch.size() <= depth) {
        scratch.resize(depth + 1);
    }
    Pose& from = scratch[depth];
    // Both sides start from what the lower tracks left, so a value keyed by only one of them
    // blends to or from that base instead of jumping.
    from = pose;
    ApplyEntry(*entry.mixingFrom, from, depth + 1);
    entry.animation->Apply(*data, entry.AnimationTime(), pose);
    Blend(from, pose, std::clamp(entry.mixTime / entry.mixDuration, 0.0f, 1.0f));
}

void AnimationState::Apply(Skeleton& skeleton) {
    ENGINE_ASSERT(skeleton.Data() == data.get(), "Apply to a skeleton made from the state's own data");
    // Animations write only what they key, so without this reset values from one that has stopped
    // would linger.
    skeleton.SetToSetupPose();
    if (!data) {
        return;
    }
    for (Track& t : tracks) {
        if (t.current) {
            ApplyEntry(*t.current, skeleton.GetPose(), 0);
        }
    }
}

void AnimationState::SetMix(std::string_view from, std::string_view to, float seconds) {
    const Animation* a = data ? data->FindAnimation(from) : nullptr;
    const Animation* b = data ? data->FindAnimation(to) : nullptr;
    if (!a || !b) {
        Log::Warning((data ? data->sourceName : std::string("skeleton without data")) + ": no animation \"" +
                     std::string(a ? to : from) + "\" for a mix");
        return;
    }
    // The pair is ordered, so the way back needs its own call. Entries already created keep the
    // mixDuration they were given.
    mixes[{a, b}] = std::max(0.0f, seconds);
}

float AnimationState::GetMix(const Animation* from, const Animation& to) const {
    auto it = mixes.find({from, &to});
    return it == mixes.end() ? defaultMix : it->second;
}

} // namespace engine
