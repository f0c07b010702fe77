#pragma once

#include "engine/skeleton/Skeleton.h"
#include "engine/skeleton/TrackEntry.h"

#include <deque>
#include <map>
#include <memory>
#include <string_view>
#include <vector>

namespace engine {

/// Plays animations on numbered tracks and writes the blended result into a skeleton's pose.
/// Higher tracks are layered over lower ones and override only what their animations key.
/// Switching the animation of a track blends from the old one over the entry's mixDuration.
///
/// Queue rule (AddAnimation's `delay`): a queued entry starts when the track time of the entry
/// before it reaches its start time. A delay > 0 is that start time: seconds after the previous
/// entry began. A delay <= 0 counts from the previous entry's end: its duration (a looping entry:
/// the end of the loop it is in when queued; a non-looping one already past its end: now) plus
/// `delay`, so 0 means "when it ends". On an empty track the entry starts at once.
class AnimationState {
public:
    static constexpr float DefaultMix = 0.1f;
    static constexpr int MaxTracks = 16;

    /// `data` may be null: every SetAnimation is then refused with a warning.
    explicit AnimationState(std::shared_ptr<const SkeletonData> data);
    ~AnimationState();
    AnimationState(const AnimationState&) = delete;
    AnimationState& operator=(const AnimationState&) = delete;

    /// Replaces the track's animation at once (blending from the old one) and drops its queue.
    /// Null, with a warning naming the file, when the data has no such animation.
    TrackEntry* SetAnimation(int track, std::string_view name, bool loop);
    /// Queues an animation after the track's last entry; see the queue rule above.
    TrackEntry* AddAnimation(int track, std::string_view name, bool loop, float delay);
    /// The entry playing on `track`, or null.
    TrackEntry* GetCurrent(int track) const;
    /// Empties a track at once: its animation, what it blends from and its queue.
    void ClearTrack(int track);
    void ClearTracks();

    /// Advances every track by `deltaSeconds` × timeScale, starts queued entries that are due and
    /// then calls completion callbacks.
    void Update(float deltaSeconds);
    /// Sets the skeleton's pose to the setup pose overlaid by every track (world transforms are
    /// left to the caller).
    void Apply(Skeleton& skeleton);

    /// Blend time between two named animations, instead of defaultMix.
    void SetMix(std::string_view from, std::string_view to, float seconds);
    float GetMix(const Animation* from, const Animation& to) const;

    const SkeletonData* Data() const { return data.get(); }

    /// Multiplies every track's speed (default 1; 0 freezes all tracks).
    float timeScale = 1;
    /// Blend seconds used when no SetMix pair applies (default 0.1).
    float defaultMix = DefaultMix;
    /// Called for every completion of every entry, after the entry's own callback.
    std::function<void(TrackEntry&)> onComplete;

private:
    struct Track {
        std::unique_ptr<TrackEntry> current;
        std::vector<std::unique_ptr<TrackEntry>> queue; // short: a vector reuses its storage
    };

    Track* EnsureTrack(int track);
    std::unique_ptr<TrackEntry> NewEntry(int track, const Animation& animation, bool loop);
    void Dispose(std::unique_ptr<TrackEntry> entry);
    void Advance(TrackEntry& entry, float seconds, bool report);
    void ApplyEntry(TrackEntry& entry, Pose& pose, std::size_t depth);

    std::shared_ptr<const SkeletonData> data;
    std::vector<Track> tracks;
    std::map<std::pair<const Animation*, const Animation*>, float> mixes;
    std::vector<std::unique_ptr<TrackEntry>> disposed; // alive until the next Update, see TrackEntry
    std::vector<std::unique_ptr<TrackEntry>> spare;    // disposed entries to reuse: no allocation per switch
    std::vector<TrackEntry*> completed;
    std::deque<Pose> scratch; // one per blend depth; a deque keeps references stable as it grows
    bool dispatching = false;
};

} // namespace engine
