// The routines of the gameplay controller: the countdown before a song and the change to the
// next song of a story week.
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/time/Routine.h"
#include "game/content/ChartMath.h"
#include "game/content/ConfigManager.h"
#include "game/core/Context.h"
#include "game/core/Yielders.h"
#include "game/gameplay/AudioAssistant.h"
#include "game/gameplay/GameplayController.h"
#include "game/gameplay/MatchHooks.h"
#include "game/gameplay/TextTut.h"

#include "engine/input/Input.h"

namespace game {
namespace {

// The song's clip is ready to start on time: loaded, or failed or never loadable (then the match
// goes on without it rather than wait forever).
bool MusicSettled(const SongConfig* config) {
    if (!config || !config->Music) {
        return true;
    }
    const engine::AudioDataLoadState state = config->Music->LoadState();
    return state != engine::AudioDataLoadState::Loading;
}

// The sound output plays what is mixed: a song started before would be heard late by as long as
// the output waited (a browser keeps it suspended until the player first touches the page).
bool OutputRunning(engine::World& world) {
    const engine::AudioMixer* mixer = world.FindService<engine::AudioMixer>();
    return !mixer || mixer->OutputRunning();
}

} // namespace

engine::Routine GameplayController::CountdownSteps(bool waitForMusic) {
    const float beat = static_cast<float>(ChartMath::Beat(song->bpm));
    MatchHooks& screen = MatchHooks::Current();
    co_await Yielders::Get(beat);
    const TYPE_SOUND words[3] = {TYPE_SOUND::THREE, TYPE_SOUND::TWO, TYPE_SOUND::ONE};
    for (int step = 0; step < 3; ++step) {
        screen.showCountdown(step, beat - 0.1f);
        AudioAssistant::Shot(words[step]);
        co_await Yielders::Get(beat);
    }
    // The match clock starts at GO and the notes are timed against it, so the song must be able
    // to start exactly `timeDelay` after GO. Its clip began loading when the play was announced;
    // normally the four countdown beats cover the render, and only when they do not does GO wait
    // here, frame by frame, until the clip is ready. So it does until the sound output runs.
    if (waitForMusic && !(MusicSettled(songConfig) && OutputRunning(GetWorld()))) {
        engine::WaitUntil ready([this] { return MusicSettled(songConfig) && OutputRunning(GetWorld()); });
        co_await ready;
    }
    screen.showCountdown(3, beat - 0.1f);
    AudioAssistant::Shot(TYPE_SOUND::GO);
}

engine::Routine GameplayController::Countdown() {
    co_await CountdownSteps(true);
    enable = true;
    OnActiveTarget(true);
    timeDelay = static_cast<float>(ChartMath::AudioDelay(*song));
    StartAudio(song->startTime);
    if (song->startTime > 0) {
        if (AudioAssistant* audio = AudioAssistant::instance.Get()) {
            audio->FadeInMusic();
        }
    }
    Context::isPlaying = true;
    // A finger already on the glass at GO plays from this frame.
    if (GetWorld().Service<engine::Input>().GetPointer()) {
        MouseDown();
        MouseMove();
    }
    if (TextTut* tut = objTut.Get()) {
        tut->SetActive(!isMouseDown);
    }
    corStart = {};
}

void GameplayController::StartAudio(float startTime) {
    audioStart = startTime;
    if (AudioAssistant* audio = AudioAssistant::instance.Get()) {
        audio->PlayGame(songConfig->Music, timeDelay, startTime);
    }
}

engine::Routine GameplayController::NextSong() {
    const SongConfig* next = weekConfig->GetSongConfig(indexSong);
    // Start rendering the next song while the current one plays out.
    if (next->Music) {
        next->Music->LoadAudioData();
    }
    AudioAssistant* audio = AudioAssistant::instance.Get();
    const float rest = audio ? audio->GetTimeEnd() : 0.0f;
    co_await engine::WaitForSeconds(rest);

    const std::shared_ptr<engine::AudioClip> previousMusic = songConfig->Music;
    const Vexa_Character previousEnemy = songConfig->Enemy;
    songConfig = next;
    Context::selectedSong = songConfig->ID;
    song = &songConfig->Datas[static_cast<std::size_t>(Context::selectedDiff)].SongData;
    WarmPools(); // the next chart may have more out at once
    if (songConfig->Enemy != previousEnemy) {
        MatchHooks::Current().changeEnemy();
    }
    // The finished song's samples are large; nothing plays them any more.
    if (previousMusic && previousMusic != songConfig->Music) {
        if (audio) {
            audio->StopGame();
        }
        previousMusic->UnloadAudioData();
    }
    co_await CountdownSteps(true);
    index = 0;
    index2 = 0;
    time = 0;
    enable = true;
    OnActiveTarget(true);
    timeDelay = static_cast<float>(ChartMath::AudioDelay(*song));
    StartAudio(0);
}

} // namespace game
