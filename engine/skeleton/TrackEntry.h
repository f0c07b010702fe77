#pragma once

#include "engine/skeleton/Animation.h"

#include <functional>
#include <memory>
#include <string>

namespace engine {

/// One animation played on a track of an AnimationState. Entries are owned by the state; a
/// pointer stays valid until the first AnimationState::Update after the entry left its track
/// (replaced, cleared, or mixed out), so do not keep one across frames.
class TrackEntry {
public:
    const Animation& GetAnimation() const { return *animation; }
    const std::string& Name() const { return animation->name; }
    int Track() const { return track; }

    /// Seconds since the entry started playing, scaled by the state's and the entry's time scale.
    float TrackTime() const { return trackTime; }
    /// The time the animation is sampled at: track time wrapped when looping, else held at the end.
    float AnimationTime() const;
    /// The track time has reached the animation's duration (a looping entry: its first loop).
    bool IsComplete() const;
    /// Seconds blended in so far from the entry it replaced.
    float MixTime() const { return mixTime; }
    /// For a queued entry: the track time of the entry before it at which it starts.
    float Delay() const { return delay; }

    bool loop = false;
    /// Multiplies how fast this entry plays (default 1; 0 holds it).
    float timeScale = 1;
    /// Seconds to blend from the previous entry to this one (0 switches at once).
    float mixDuration = 0;
    /// Called at each completion (every loop of a looping entry), after the state's update.
    std::function<void(TrackEntry&)> onComplete;

private:
    friend class AnimationState;

    const Animation* animation = nullptr;
    int track = 0;
    float trackTime = 0;
    float mixTime = 0;
    float delay = 0;
    std::unique_ptr<TrackEntry> mixingFrom;
};

} // namespace engine
