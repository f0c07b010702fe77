// The match clock follows the song as it is heard, and the target is judged where this frame's
// input put it.

#include "game/gameplay/tests/MatchFixture.h"

#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/PcmData.h"
#include "engine/input/Input.h"
#include "engine/render/Camera2D.h"
#include "game/content/NoteGeometry.h"
#include "game/gameplay/AudioAssistant.h"
#include "game/gameplay/MatchJudgements.h"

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
        const_cast<SongConfig*>(Singleton<ConfigManager>::Instance()->GetSong(static_cast<Vexa_Song>(0)))
            ->Music = Silence("song", songSeconds);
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
    Singleton<EventGlobalManager>::Instance()->OnStartPlay.Dispatch();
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
    // Caught up within half a second, then eased in: under a millisecond by then, and exactly on
    // the song (to 10 µs) from two seconds on.
    for (std::size_t i = 30; i < gaps.size(); ++i) {
        EXPECT_NEAR(gaps[i], 0, i < 120 ? 1.0 : 0.01) << i;
    }
}

// A sound output that does not run yet (a browser's before the player's first touch) holds GO
// after the count's last word; once it runs, GO comes in the next frame and the song keeps to the
// clock: the song is never late against the notes.
TEST_F(MusicClockTest, GoWaitsForTheSoundOutputToRunThenTheSongKeepsToTheClock) {
    BuildWithMusic(Chart({Section(true, {{100.0f, 0, 0}})}));
    engine::AudioMixer& mixer = world->Service<engine::AudioMixer>();
    mixer.SetOutputRunning(false);
    Singleton<EventGlobalManager>::Instance()->OnStartPlay.Dispatch();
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

TEST_F(MusicClockTest, ADeviceThatPlaysFastOrStallsIsFollowedWithoutAStepBack) {
    // A device that takes its samples 5 % faster than the frames' clock (as SDL's dummy driver
    // does with 512-frame buffers), and now and then a late buffer: nothing for two frames, then
    // both at once. The clock learns the pace, so the gap closes rather than staying behind, and
    // a late buffer never sends it backwards.
    Song chart = Chart({Section(true, {{100.0f, 0, 0}})});
    BuildWithMusic(chart);
    Singleton<EventGlobalManager>::Instance()->OnStartPlay.Dispatch();
    std::vector<float> out(1680 * 2);
    double gapMs = 0; // as the frame ran, before its pull
    auto stepAt = [&](int frames) {
        world->Step(1.0 / 60);
        gapMs = GapMs();
        world->Service<engine::AudioMixer>().Render(out.data(), frames);
    };
    for (int i = 0; i < 900 && !audio->songMusic->IsPlaying(); ++i) {
        stepAt(800);
    }
    ASSERT_TRUE(audio->songMusic->IsPlaying());
    float last = controller->time;
    double worstAfterTwoSeconds = 0;
    double worstNearStall = 0;
    for (int i = 0; i < 900; ++i) {
        const bool late = i % 300 == 200; // this frame's buffer comes with the next one
        const bool catchUp = i % 300 == 201;
        stepAt(late ? 0 : catchUp ? 1680 : 840);
        const float step = controller->time - last;
        EXPECT_GT(step, 0.0f) << "never stands still or steps back, frame " << i;
        EXPECT_LE(step, 1.5f / 60 * 1.1f + 1e-5f) << i;
        last = controller->time;
        const double gap = std::abs(gapMs);
        if (i >= 120 && !late && !catchUp) {
            (i % 300 >= 200 && i % 300 < 230 ? worstNearStall : worstAfterTwoSeconds) =
                std::max(i % 300 >= 200 && i % 300 < 230 ? worstNearStall : worstAfterTwoSeconds, gap);
        }
    }
    EXPECT_LT(worstAfterTwoSeconds, 0.5) << "the pace is learnt: no lasting gap at 5 % fast";
    EXPECT_LT(worstNearStall, 1000.0 / 60) << "a late buffer moves the clock less than a frame";
}

TEST_F(MusicClockTest, PausedTheClockStandsStillThoughTheSongIsAhead) {
    BuildWithMusic(Chart({Section(true, {{100.0f, 0, 0}})}));
    Singleton<EventGlobalManager>::Instance()->OnStartPlay.Dispatch();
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
    const engine::Vector2 lane0 =
        world->Service<engine::Camera2D>().WorldToScreen({NoteGeometry::Lanes.x[0], NoteGeometry::TargetY});
    engine::Input& input = world->Service<engine::Input>();
    // The note has come this far into the target's reach (its box below the top of the target's)
    // while the target was elsewhere: the hit is late by that.
    const engine::Bounds2D noteBox = note->box->WorldBounds();
    const float targetTop = Target().GetComponent<engine::BoxCollider2D>()->WorldBounds().max.y;
    const double lateMs = 1000.0 * (targetTop - noteBox.min.y) / std::abs(note->speedReal);
    ASSERT_GT(lateMs, 1000.0 / 60) << "more than the frame it has fallen in";
    MatchJudgements::Current().Reset();
    input.FeedPointerDown(lane0);
    // Contacts are found once a frame right after its input, whether or not the frame has one of
    // the 50 Hz fixed steps: the very next frame judges it.
    Step();
    EXPECT_EQ(log.scores.size(), 1u);
    EXPECT_NEAR(MatchJudgements::Current().MeanOffsetMs(), lateMs, 0.01) << "the results read it late";
}

} // namespace
} // namespace game::testing
