// The match clock follows the song as it is heard, and the target is judged where this frame's
// input put it.

#include "game/gameplay/tests/MatchFixture.h"

#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/PcmData.h"
#include "engine/input/Input.h"
#include "engine/render/Camera2D.h"
#include "game/gameplay/AudioAssistant.h"
#include "game/content/NoteGeometry.h"

#include <cmath>
#include <functional>

namespace game::testing {
namespace {

class MusicClockTest : public MatchFixture {
protected:
    // The audio object with its five sources, the song's clip, and the mixer pulled after every
    // frame as the headless driver pulls it.
    void BuildWithMusic(Song chart, double songSeconds = 30) {
        BuildCatalogue({std::move(chart)});
        engine::GameObject& holder = world->CreateObject("Audio");
        for (int i = 0; i < 5; ++i) {
            holder.AddComponent<engine::AudioSource>();
        }
        audio = &holder.AddComponent<AudioAssistant>();
        const_cast<SongConfig*>(ConfigManager::Instance()->GetSong(static_cast<Vexa_Song>(0)))->Music =
            Silence("song", songSeconds);
        world->Step(1.0 / 60);
    }
    // Runs frames, each followed by the mixer's pull; `during` runs after the frame, before its pull.
    void StepPulled(int frames = 1, const std::function<void()>& during = {}) {
        std::vector<float> out(800 * 2);
        for (int i = 0; i < frames; ++i) {
            world->Step(1.0 / 60);
            if (during) {
                during();
            }
            world->Service<engine::AudioMixer>().Render(out.data(), 800);
        }
    }
    // Heard song position (less where it started) minus the clock less the audio delay, ms.
    double GapMs() const {
        const engine::AudioSource* music = audio->songMusic.Get();
        return 1000.0 * (double(music->TimeSamples()) / engine::AudioSampleRate -
                         (double(controller->time) - controller->timeDelay));
    }
    AudioAssistant* audio = nullptr;
};

TEST_F(MusicClockTest, TheClockCatchesUpWithTheSongAndThenKeepsToItExactly) {
    Song chart = Chart({Section(true, {{100.0f, 0, 0}})});
    chart.speed = 1.8f; // an audio delay of 2 / 1.95 s, not a whole number of frames
    BuildWithMusic(chart);
    EventGlobalManager::Instance()->OnStartPlay.Dispatch();
    for (int i = 0; i < 600 && !controller->enable; ++i) {
        StepPulled();
    }
    ASSERT_TRUE(controller->enable);
    const std::int64_t go = Frame();
    while (!audio->songMusic->IsPlaying()) {
        StepPulled();
    }
    std::vector<double> gaps;
    float last = controller->time;
    for (int i = 0; i < 600; ++i) {
        StepPulled(1, [&] { gaps.push_back(GapMs()); });
        const float step = controller->time - last;
        EXPECT_GE(step, 0.5f / 60 - 1e-5f) << "each frame's step is at least half a frame";
        EXPECT_LE(step, 1.5f / 60 + 1e-5f);
        last = controller->time;
    }
    // The song started in the frame after its delay ran out, not on it: a pure count of frames
    // since GO would put the clock ahead of the music.
    EXPECT_GT(std::abs(double(controller->time) - double(Frame() - go) / 60), 0.001);
    for (std::size_t i = 30; i < gaps.size(); ++i) {
        EXPECT_NEAR(gaps[i], 0, 0.01) << i;
    }
}

// A sound output that does not run yet (a browser's before the player's first touch) holds GO
// after the count's last word; once it runs, GO comes in the next frame and the song keeps to the
// clock: the song is never late against the notes.
TEST_F(MusicClockTest, GoWaitsForTheSoundOutputToRunThenTheSongKeepsToTheClock) {
    BuildWithMusic(Chart({Section(true, {{100.0f, 0, 0}})}));
    engine::AudioMixer& mixer = world->Service<engine::AudioMixer>();
    mixer.SetOutputRunning(false);
    EventGlobalManager::Instance()->OnStartPlay.Dispatch();
    // Four 0.5 s beats and as long again; a stopped output pulls nothing from the mixer.
    Step(240);
    EXPECT_FALSE(controller->enable);
    EXPECT_FALSE(Context::isPlaying);
    ASSERT_EQ(log.countdown.size(), 3u) << "three, two, one, and no GO while the output is stopped";
    mixer.SetOutputRunning(true);
    const std::int64_t running = Frame();
    for (int i = 0; i < 5 && !controller->enable; ++i) {
        StepPulled();
    }
    ASSERT_TRUE(controller->enable);
    EXPECT_EQ(Frame() - running, 1) << "GO in the first frame the output runs";
    EXPECT_EQ(log.countdown.size(), 4u);
    for (int i = 0; i < 600 && !audio->songMusic->IsPlaying(); ++i) {
        StepPulled();
    }
    ASSERT_TRUE(audio->songMusic->IsPlaying());
    std::vector<double> gaps;
    StepPulled(300, [&] { gaps.push_back(GapMs()); });
    for (std::size_t i = 30; i < gaps.size(); ++i) {
        EXPECT_NEAR(gaps[i], 0, 0.01) << i;
    }
}

TEST_F(MusicClockTest, PausedTheClockStandsStillThoughTheSongIsAhead) {
    BuildWithMusic(Chart({Section(true, {{100.0f, 0, 0}})}));
    EventGlobalManager::Instance()->OnStartPlay.Dispatch();
    for (int i = 0; i < 600 && !audio->songMusic->IsPlaying(); ++i) {
        StepPulled();
    }
    StepPulled(60);
    world->GetTime().SetTimeScale(0);
    const float paused = controller->time;
    StepPulled(30); // the song is not paused here, only the game's time
    EXPECT_EQ(controller->time, paused);
    world->GetTime().SetTimeScale(1);
}

TEST_F(MusicClockTest, APointerMovedOntoANoteIsJudgedInThatFrame) {
    // One note in lane 0; the target waits in the middle, out of its reach, until the pointer
    // drags it over.
    BuildCatalogue({Chart({Section(true, {{0.5f, 0, 0}})})});
    StartAndRunToGo();
    const ObjectMove* note = nullptr;
    for (int i = 0; i < 600; ++i) {
        Step();
        if (!controller->lsObjectMove.empty() && controller->lsObjectMove[0]) {
            note = controller->lsObjectMove[0].Get();
        }
        if (note && note->GetTransform().Position().y < NoteGeometry::TargetY + 0.3f) {
            break;
        }
    }
    ASSERT_NE(note, nullptr);
    ASSERT_TRUE(log.scores.empty());
    int fixedSteps = 0;
    world->AddPhaseHook(engine::FramePhase::Physics, [&] { ++fixedSteps; });
    const engine::Vector2 lane0 =
        world->Service<engine::Camera2D>().WorldToScreen({NoteGeometry::Lanes.x[0], NoteGeometry::TargetY});
    engine::Input& input = world->Service<engine::Input>();
    input.FeedPointerDown(lane0);
    // A frame without a fixed step (60 frames a second against 50 steps) judges in the next.
    for (int frame = 0; frame < 2 && log.scores.empty(); ++frame) {
        fixedSteps = 0;
        Step();
        if (fixedSteps > 0) {
            EXPECT_EQ(log.scores.size(), 1u) << "judged by the frame's own fixed step";
            break;
        }
    }
    EXPECT_EQ(log.scores.size(), 1u);
}

} // namespace
} // namespace game::testing
