#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/object/Component.h"
#include "engine/object/Handle.h"
#include "engine/time/Routine.h"
#include "engine/time/RoutineRunner.h"
#include "game/core/Enums.h"
#include "game/gameplay/AudioClipManager.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace game {

/// The game's one audio object. Its five audio sources, in their order on the object, are the
/// menu music, the match's song, a voice track started with the song, and two effect sources
/// that alternate. It starts the song at a delay and position, pauses, resumes, stops and fades
/// it, cross-fades the menu music, and plays effects by identifier at most once per three frames.
class AudioAssistant : public engine::Cloneable<AudioAssistant> {
public:
    /// A named piece of menu music for PlayMusic.
    struct MusicTrack {
        std::string name;
        std::shared_ptr<engine::AudioClip> track;
    };

    /// The audio object in use.
    static inline engine::Handle<AudioAssistant> instance;
    /// Effects played in the current mixing window (capacity 32).
    static inline std::vector<TYPE_SOUND> mixBuffer;
    /// Length of a mixing window in fixed steps.
    static constexpr float mixBufferClearDelay = 0.05f;
    /// Fixed step added per frame by the fixed-step routines.
    static constexpr float timeUnScaleDentaTime = 0.02f;
    /// Which effect source the next effect uses: true → sfx, false → sfx2 (default false).
    static inline bool isUseSfx1 = false;

    engine::Handle<engine::AudioSource> bgMusic;
    engine::Handle<engine::AudioSource> songMusic;
    engine::Handle<engine::AudioSource> voiceMusic;
    engine::Handle<engine::AudioSource> sfx;
    engine::Handle<engine::AudioSource> sfx2;
    /// The effect library (the synthesizer's presets unless set before the object wakes).
    AudioClipManager audioLibrary;
    std::vector<MusicTrack> tracks;
    /// Score file of the menu music (full path); rendered when the object wakes. Empty: none.
    std::string menuMusicScore;
    /// Name of the last track asked for with PlayMusic.
    std::string currentTrack;

    /// Becomes `instance` (a second audio object destroys itself), takes the five sources and
    /// starts the mixing routine. Runs when the object is enabled.
    void InitConstant();

    /// The match's song: plays `clipSong` from `startTime` seconds, `delay` seconds of game time
    /// after its data has loaded; the menu music stops at once.
    void PlayGame(std::shared_ptr<engine::AudioClip> clipSong, float delay, float startTime);
    void PauseGame();
    void ResumeGame();
    void StopGame();
    /// Seconds left of the song: its clip's length minus its playback position.
    float GetTimeEnd() const;
    /// Song volume from the music level to 0 over 5 s, then back to the level.
    void FadeOutMusic();
    /// Song volume from 0 to the music level over 2 s.
    void FadeInMusic();
    void PlayBackgroundMusic();
    void StopBackgroundMusic();
    /// Pauses / unpauses the menu music.
    void Pause();
    void PlayAgain();
    /// Song = `clip`, played `delay` s after the song's data loaded (at once when 0).
    void PlaySong(std::shared_ptr<engine::AudioClip> clip, float delay);
    /// Voice = `clip`, played `delay` s after the song's data loaded (at once when 0).
    void PlayVoice(std::shared_ptr<engine::AudioClip> clip, float delay);
    /// Cross-fades the menu music to a random track named `trackName`.
    void PlayMusic(const std::string& trackName, float delay, float delayStartFadeOut);

    /// Plays effect `typeSound` unless it is NONE or already played in this mixing window.
    static void Shot(TYPE_SOUND typeSound);
    /// A judgement's sound (HIT_PERFECT, HIT_GOOD, HIT_MISS, HOLD_TICK), heard in the frame of the
    /// judgement when the "Hit sounds" setting is on; each kind at most once a frame.
    static void HitSound(TYPE_SOUND typeSound);
    /// Volume of a hit sound against the sound level, and of the quieter hold tick.
    static constexpr float HitVolume = 0.8f;
    static constexpr float HoldTickVolume = 0.35f;

protected:
    void OnEnable() override;
    void OnDestroy() override;

private:
    void OnUpdateSoundMusic(Setting typ);
    engine::Routine MixRoutine();
    engine::Routine StartGame(float delay, float startTime);
    engine::Routine FadeSong(float duration, bool fadeIn);
    engine::Routine WaitLoadedThenPlay(engine::Handle<engine::AudioSource> source, float delay);
    engine::Routine CrossFade(std::shared_ptr<engine::AudioClip> clip, float delay, float delayStartFadeOut);

    engine::RoutineId startRoutine;
    bool initialised = false;
    // Frame of the last sound of each hit kind, HIT_PERFECT first.
    std::array<std::int64_t, 4> hitSoundFrame{-1, -1, -1, -1};
};

} // namespace game
