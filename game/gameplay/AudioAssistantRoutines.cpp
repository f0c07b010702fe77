// The stepped parts of the audio object: the song's start, its fades, delayed plays and the menu
// music's cross-fade.
#include "engine/object/World.h"
#include "game/core/GameRandom.h"
#include "game/core/Yielders.h"
#include "game/gameplay/AudioAssistant.h"
#include "game/gameplay/PlayerRecord.h"

#include <random>

namespace game {
namespace {

// A missing source or clip counts as loaded, so nobody waits for data that cannot arrive. A false
// result therefore guarantees that both exist, which WaitLoadedThenPlay relies on when it calls
// through them.
bool Loaded(const engine::AudioSource* source) {
    return !source || !source->Clip() || source->Clip()->IsLoaded();
}

} // namespace

engine::Routine AudioAssistant::StartGame(float delay, float startTime) {
    // Asked again each frame, as a failed load tries again.
    while (songMusic && songMusic->Clip() && !songMusic->Clip()->IsLoaded()) {
        songMusic->Clip()->LoadAudioData();
        co_await engine::EndOfFrame{};
    }
    while (voiceMusic && voiceMusic->Clip() && !voiceMusic->Clip()->IsLoaded()) {
        voiceMusic->Clip()->LoadAudioData();
        co_await engine::EndOfFrame{};
    }
    // Exactly `delay`: the notes are timed against it, so it does not go through the wait cache.
    co_await engine::WaitForSeconds(delay);
    // Read after the waits, so a voice clip set in the meantime starts too. Both sources are
    // positioned and started in the same pass, with no wait between them, to keep voice and song
    // together.
    const engine::Handle<engine::AudioSource> both[2] = {songMusic, voiceMusic};
    for (const auto& source : both) {
        if (source && source->Clip()) {
            source->SetTime(startTime);
            source->Play();
        }
    }
    // Marks the start as done, so StopGame and PlayGame have nothing left to cancel.
    startRoutine = {};
}

engine::Routine AudioAssistant::FadeSong(float duration, bool fadeIn) {
    const float level = PlayerRecord().Music;
    engine::Handle<engine::AudioSource> song = songMusic;
    if (!song) {
        co_return;
    }
    song->SetVolume(fadeIn ? 0.0f : level);
    float remaining = duration;
    // Volume change per second: a level of 0.8 over 2 s gives 0.4, so a frame of 0.5 s moves it by
    // 0.2. The duration must not be 0; the callers pass 5 and 2.
    const float step = level / duration;
    while (remaining > 0) {
        const float dt = GetWorld().GetTime().DeltaTime();
        // Read back from the source: two fades at once both move the one volume.
        song->SetVolume(song->Volume() + (fadeIn ? step : -step) * dt);
        remaining -= dt;
        co_await engine::NextFrame{};
        // The source may have been destroyed while the routine was suspended.
        if (!song) {
            co_return;
        }
    }
    // Frame times rarely add up to the exact duration, so a fade in ends slightly off the level
    // without this.
    song->SetVolume(level);
}

engine::Routine AudioAssistant::WaitLoadedThenPlay(engine::Handle<engine::AudioSource> source, float delay) {
    while (!Loaded(songMusic.Get())) {
        songMusic->Clip()->LoadAudioData();
        co_await engine::EndOfFrame{};
    }
    co_await engine::WaitForSeconds(delay);
    if (source) {
        source->Play();
    }
}

void AudioAssistant::PlaySong(std::shared_ptr<engine::AudioClip> clip, float delay) {
    if (songMusic) {
        songMusic->SetClip(std::move(clip));
        // Without a delay the song starts at once and does not wait for its data.
        if (delay != 0) {
            StartRoutine(WaitLoadedThenPlay(songMusic, delay));
        } else {
            songMusic->Play();
        }
    }
    StopBackgroundMusic();
}

void AudioAssistant::PlayVoice(std::shared_ptr<engine::AudioClip> clip, float delay) {
    if (!voiceMusic) {
        return;
    }
    voiceMusic->SetClip(std::move(clip));
    if (delay != 0) {
        StartRoutine(WaitLoadedThenPlay(voiceMusic, delay));
    } else {
        voiceMusic->Play();
    }
}

void AudioAssistant::PlayMusic(const std::string& trackName, float delay, float delayStartFadeOut) {
    if (trackName.empty()) {
        return;
    }
    // Remembered even if no track has this name; an empty name leaves the previous one in place.
    currentTrack = trackName;
    std::vector<const MusicTrack*> named;
    for (const MusicTrack& track : tracks) {
        if (track.name == trackName) {
            named.push_back(&track);
        }
    }
    if (named.empty()) {
        return;
    }
    // Both bounds are inclusive: three tracks sharing the name give 0 to 2. The early return above
    // keeps size() - 1 from wrapping round at 0.
    std::uniform_int_distribution<std::size_t> pick(0, named.size() - 1);
    StartRoutine(CrossFade(named[pick(GameRandom::Engine(GameRandom::Stream::Music))]->track, delay,
                           delayStartFadeOut));
}

// Takes the clip by value, so the routine holds its own reference across its waits and does not
// depend on `tracks`.
engine::Routine AudioAssistant::CrossFade(std::shared_ptr<engine::AudioClip> clip, float delay,
                                          float delayStartFadeOut) {
    const float level = PlayerRecord().Music;
    float remaining = delay;
    if (bgMusic && bgMusic->Clip()) {
        while (remaining > 0) {
            // With a delay of 1 the volume starts at the level and drops by 0.02 of it each frame,
            // reaching silence after about 50 frames.
            bgMusic->SetVolume(remaining * level);
            remaining -= timeUnScaleDentaTime;
            co_await engine::NextFrame{};
        }
    }
    if (!bgMusic) {
        co_return;
    }
    bgMusic->SetClip(std::move(clip));
    co_await Yielders::Get(delayStartFadeOut);
    if (!bgMusic->IsPlaying()) {
        bgMusic->Play();
    }
    remaining = 0;
    // Mirrors the fade out: the same variable now counts up from 0 to `delay`, and the line after
    // the loop sets the exact level.
    while (remaining < delay) {
        bgMusic->SetVolume(remaining * level);
        remaining += timeUnScaleDentaTime;
        co_await engine::NextFrame{};
    }
    bgMusic->SetVolume(level);
}

} // namespace game
