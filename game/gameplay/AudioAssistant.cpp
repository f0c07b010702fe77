/*
 * Plays the game's music and effects through five sources and keeps their volumes in step with the
 * player's settings. Enabling the object binds the sources, starts the routine that empties
 * mixBuffer and subscribes to the hub's volume event; destruction unsubscribes. The static calls
 * Shot and HitSound reach the object through `instance`, and each drops repeats in its own way: by
 * a shared window of frames, or by frame number for each kind. A match goes through PlayGame,
 * PauseGame, ResumeGame and StopGame, with startRoutine marking a start that may still be waiting.
 */
#include "game/gameplay/AudioAssistant.h"
#include "game/gameplay/MatchSettings.h"

#include "engine/audio/Synth.h"
#include "engine/object/GameObject.h"
#include "engine/object/World.h"
#include "game/core/EventGlobalManager.h"
#include "game/gameplay/PlayerRecord.h"

#include <algorithm>

namespace game {

void AudioAssistant::OnEnable() {
    InitConstant();
    if (EventGlobalManager* hub = Singleton<EventGlobalManager>::Instance()) {
        hub->OnUpdateSoundMusic.AddListener(this, &AudioAssistant::OnUpdateSoundMusic);
    }
}

void AudioAssistant::OnDestroy() {
    // Existing() rather than Instance(): teardown must not create a hub just to unsubscribe from
    // it, nor log the warning after a quit.
    if (EventGlobalManager* hub = Singleton<EventGlobalManager>::Existing()) {
        hub->OnUpdateSoundMusic.RemoveListenersOf(this);
    }
}

void AudioAssistant::InitConstant() {
    if (!instance) {
        instance = this;
        engine::GameObject& root = GetTransform().Root().GetGameObject();
        GetWorld().DontDestroyOnLoad(root);
    } else if (instance.Get() != this) {
        GetWorld().Destroy(GetGameObject());
    }

    std::vector<engine::AudioSource*> sources;
    GetGameObject().GetComponents(sources);
    // Tops the object up to five sources, so indices 0 to 4 below are valid however many it was
    // set up with. The order decides the roles.
    while (sources.size() < 5) {
        sources.push_back(&GetGameObject().AddComponent<engine::AudioSource>());
    }
    bgMusic = sources[0];
    songMusic = sources[1];
    voiceMusic = sources[2];
    sfx = sources[3];
    sfx2 = sources[4];

    // Buses, library and menu clip are set up once; enabling the object again only rebinds the
    // sources and leaves these as they are.
    if (!initialised) {
        initialised = true;
        mixBuffer.reserve(32);
        for (engine::AudioSource* music : {sources[0], sources[1], sources[2]}) {
            music->SetBus(engine::AudioBus::Music);
        }
        sources[3]->SetBus(engine::AudioBus::Sound);
        sources[4]->SetBus(engine::AudioBus::Sound);
        if (audioLibrary.m_list.empty()) {
            audioLibrary = AudioClipManager::FromPresets();
        }
        // Rendered only when the menu source has no clip yet, so a clip assigned beforehand is
        // kept.
        if (!menuMusicScore.empty() && !bgMusic->Clip()) {
            std::shared_ptr<engine::AudioClip> menu = engine::Synth::SongClip("menu", menuMusicScore);
            menu->LoadAudioData();
            bgMusic->SetClip(std::move(menu));
            bgMusic->SetLoop(true);
        }
    }
    StartRoutine(MixRoutine());
}

// The event says only which setting changed; the level itself is read from the player's record,
// which must therefore be updated before the dispatch.
void AudioAssistant::OnUpdateSoundMusic(Setting typ) {
    const GameData& record = PlayerRecord();
    if (typ == Setting::MUSIC) {
        for (const auto& source : {bgMusic, songMusic, voiceMusic}) {
            if (source) {
                source->SetVolume(record.Music);
            }
        }
    } else if (typ == Setting::SOUND) {
        for (const auto& source : {sfx, sfx2}) {
            if (source) {
                source->SetVolume(record.Sound);
            }
        }
    }
}

engine::Routine AudioAssistant::MixRoutine() {
    float counter = 0;
    for (;;) {
        // The counter goes 0, 0.02, 0.04, 0.06 and passes 0.05 on the fourth pass, so the buffer
        // is emptied every three frames, whatever their real length.
        if (counter >= mixBufferClearDelay) {
            mixBuffer.clear();
            counter = 0;
        }
        counter += timeUnScaleDentaTime;
        co_await engine::NextFrame{};
    }
}

void AudioAssistant::Shot(TYPE_SOUND typeSound) {
    if (typeSound == TYPE_SOUND::NONE ||
        std::find(mixBuffer.begin(), mixBuffer.end(), typeSound) != mixBuffer.end()) {
        return;
    }
    // Noted before the clip is looked up, so an effect without a clip is also tried only once per
    // window.
    mixBuffer.push_back(typeSound);
    AudioAssistant* self = instance.Get();
    if (!self || !self->sfx) {
        return;
    }
    std::shared_ptr<engine::AudioClip> clip = self->audioLibrary.GetAudio(typeSound);
    if (!clip) {
        return;
    }
    engine::AudioSource* source = nullptr;
    // The flag starts false, so the first effect goes to sfx2, the next to sfx, and so on.
    if (isUseSfx1) {
        isUseSfx1 = false;
        source = self->sfx.Get();
    } else {
        isUseSfx1 = true;
        source = self->sfx2.Get();
    }
    if (source) {
        source->PlayOneShot(clip);
    }
}

void AudioAssistant::HitSound(TYPE_SOUND typeSound) {
    if (!MatchSettings::Current().hitSounds) {
        return;
    }
    AudioAssistant* self = instance.Get();
    if (!self || !self->sfx) {
        return;
    }
    // A chord is one sound, not three on top of each other; the next frame's hits sound again.
    const int slot = static_cast<int>(typeSound) - static_cast<int>(TYPE_SOUND::HIT_PERFECT);
    // Kinds are numbered from HIT_PERFECT, which gives slot 0. An identifier below it gives a
    // negative slot and one past the fourth gives 4 or more; both must be turned away before the
    // array is indexed.
    if (slot < 0 || slot >= static_cast<int>(self->hitSoundFrame.size())) {
        return;
    }
    const std::int64_t frame = self->GetWorld().GetTime().FrameCount();
    if (self->hitSoundFrame[static_cast<std::size_t>(slot)] == frame) {
        return;
    }
    self->hitSoundFrame[static_cast<std::size_t>(slot)] = frame;
    const std::shared_ptr<engine::AudioClip>& clip = self->audioLibrary.GetAudio(typeSound);
    if (clip) {
        self->sfx->PlayOneShot(clip, typeSound == TYPE_SOUND::HOLD_TICK ? HoldTickVolume : HitVolume);
    }
}

void AudioAssistant::PlayGame(std::shared_ptr<engine::AudioClip> clipSong, float delay, float startTime) {
    if (songMusic) {
        songMusic->SetClip(std::move(clipSong));
    }
    if (voiceMusic) {
        voiceMusic->SetClip(nullptr);
    }
    // A start still waiting belongs to the clip just replaced.
    if (startRoutine) {
        StopRoutine(startRoutine);
    }
    // The id is kept so that StopGame, or another PlayGame, can cancel the start while it waits
    // for data or for the delay.
    startRoutine = StartRoutine(StartGame(delay, startTime));
    StopBackgroundMusic();
}

void AudioAssistant::PauseGame() {
    for (const auto& source : {songMusic, voiceMusic}) {
        if (source) {
            source->Pause();
        }
    }
}

void AudioAssistant::ResumeGame() {
    for (const auto& source : {songMusic, voiceMusic}) {
        // PlayGame clears the voice clip, so a match without a voice track leaves that source
        // alone here.
        if (source && source->Clip()) {
            source->UnPause();
        }
    }
}

void AudioAssistant::StopGame() {
    // Cancelled before the sources stop; a start still waiting out its delay would otherwise play
    // the song after the stop.
    if (startRoutine) {
        StopRoutine(startRoutine);
        startRoutine = {};
    }
    for (const auto& source : {songMusic, voiceMusic}) {
        if (source) {
            source->Stop();
        }
    }
}

// A 180 s clip at position 172.5 gives 7.5. Without a source or clip the result is 0, the same as
// for a song at its end.
float AudioAssistant::GetTimeEnd() const {
    const engine::AudioSource* song = songMusic.Get();
    if (!song || !song->Clip()) {
        return 0;
    }
    return static_cast<float>(song->Clip()->Length() - song->Time());
}

void AudioAssistant::FadeOutMusic() {
    StartRoutine(FadeSong(5.0f, false));
}

void AudioAssistant::FadeInMusic() {
    StartRoutine(FadeSong(2.0f, true));
}

void AudioAssistant::PlayBackgroundMusic() {
    // Does nothing while the music is playing, so repeated calls do not restart it.
    if (bgMusic && !bgMusic->IsPlaying()) {
        bgMusic->Play();
    }
}

void AudioAssistant::StopBackgroundMusic() {
    if (bgMusic) {
        bgMusic->Stop();
    }
}

void AudioAssistant::Pause() {
    if (bgMusic) {
        bgMusic->Pause();
    }
}

void AudioAssistant::PlayAgain() {
    if (bgMusic) {
        bgMusic->UnPause();
    }
}

} // namespace game
