/*
 * Drives the audio component frame by frame at 60 frames a second and checks which effects play,
 * when music starts, how fades run and which clip a lookup returns. Effects are observed
 * indirectly: the static source flag flips when one plays, so a change across a call means a sound
 * went out. Music is read from the song source after a counted number of steps, usually just
 * before and just after the expected moment. The mixing buffer and the source flag are static and
 * shared by all tests, so the set-up resets them before adding the component.
 */
#include "game/gameplay/AudioAssistant.h"
#include "game/gameplay/tests/MatchFixture.h"

namespace game::testing {
namespace {

class AudioAssistantTest : public MatchFixture {
protected:
    void SetUp() override {
        BuildCatalogue({Chart({Section(true, {})})});
        AudioAssistant::mixBuffer.clear();
        AudioAssistant::isUseSfx1 = false;
        engine::GameObject& holder = world->CreateObject("Audio");
        audio = &holder.AddComponent<AudioAssistant>();
    }
    AudioAssistant* audio = nullptr;
};

// One identifier sounds at most once per mixing window of three frames; the two effect sources
// take turns, the second one first.
TEST_F(AudioAssistantTest, ShotPlaysOncePerWindowAndAlternatesSources) {
    ASSERT_EQ(AudioAssistant::instance.Get(), audio);
    std::vector<bool> sources; // true: sfx, false: sfx2, one entry per effect that played
    auto shot = [&](TYPE_SOUND type) {
        const bool before = AudioAssistant::isUseSfx1;
        AudioAssistant::Shot(type);
        // The value before the call names the source that played, because playing flips the flag.
        // From false, TOUCH records false (sfx2) and CONFIRM then records true (sfx).
        if (AudioAssistant::isUseSfx1 != before) {
            sources.push_back(before);
        }
    };
    Step(); // line the test up with a fresh window
    // Waits for an empty buffer and a frame count with remainder 1 modulo 3, so the calls below
    // share one window wherever the fixture's frame count began.
    while (!AudioAssistant::mixBuffer.empty() || world->GetTime().FrameCount() % 3 != 1) {
        Step();
    }
    shot(TYPE_SOUND::TOUCH);
    shot(TYPE_SOUND::TOUCH);
    EXPECT_EQ(sources.size(), 1u) << "twice in one frame plays once";
    shot(TYPE_SOUND::CONFIRM);
    shot(TYPE_SOUND::NONE);
    EXPECT_EQ(sources, (std::vector<bool>{false, true}));
    int framesUntilAgain = 0;
    while (sources.size() < 3 && framesUntilAgain < 10) {
        Step();
        ++framesUntilAgain;
        shot(TYPE_SOUND::TOUCH);
    }
    EXPECT_LE(framesUntilAgain, 3);
    EXPECT_EQ(sources.back(), false) << "the third effect is on sfx2 again";
}

TEST_F(AudioAssistantTest, PlayGameStartsAfterTheDelayAtTheStartPosition) {
    audio->PlayGame(Silence("song", 30), 0.75f, 12);
    // 0.75 s is 45 frames: silent after 44, playing after 46. The one-frame margin on each side
    // absorbs rounding. Starting a 30 s clip at 12 leaves the 18 s checked below.
    Step(44);
    EXPECT_FALSE(audio->songMusic->IsPlaying());
    Step(2);
    EXPECT_TRUE(audio->songMusic->IsPlaying());
    EXPECT_NEAR(audio->songMusic->Time(), 12.0, 0.05);
    EXPECT_NEAR(audio->GetTimeEnd(), 18.0f, 0.05f);
}

TEST_F(AudioAssistantTest, FadesReachSilenceAndRestoreTheLevel) {
    const struct {
        int fadeOuts;
        double silentAfter;
    } cases[] = {{1, 5.0}, {2, 2.5}};
    for (const auto& c : cases) {
        audio->songMusic->SetVolume(1);
        for (int i = 0; i < c.fadeOuts; ++i) {
            audio->FadeOutMusic();
        }
        // Two fades started together halve the time to silence: 150 frames instead of 300. That
        // case is checked at frame 144 (still audible), at 149 (nearly silent) and at 301, just
        // past the 5 s after which the level returns.
        const int silentFrame = static_cast<int>(c.silentAfter * 60);
        Step(silentFrame - 6);
        EXPECT_GT(audio->songMusic->Volume(), 0.0f);
        Step(5);
        EXPECT_NEAR(audio->songMusic->Volume(), 0.0f, 0.02f) << c.fadeOuts << " fade(s)";
        Step(5 * 60 - silentFrame + 2);
        EXPECT_FLOAT_EQ(audio->songMusic->Volume(), 1.0f) << "the level comes back after 5 s";
    }
}

TEST_F(AudioAssistantTest, PauseFreezesTheStartDelay) {
    audio->PlayGame(Silence("song", 30), 0.5f, 0);
    Step(10);
    world->GetTime().SetTimeScale(0);
    // These 120 frames are four times the 30-frame delay, so a delay that ignored the time scale
    // would have expired. Afterwards 10 + 25 = 35 counted frames are enough to start the song.
    Step(120);
    EXPECT_FALSE(audio->songMusic->IsPlaying());
    world->GetTime().SetTimeScale(1);
    Step(25);
    EXPECT_TRUE(audio->songMusic->IsPlaying());
}

TEST_F(AudioAssistantTest, LibraryFallsBackToTheNoneEntry) {
    AudioClipManager library;
    auto none = Silence("none", 0.1);
    auto touch = Silence("touch", 0.1);
    library.m_list = {{touch, TYPE_SOUND::TOUCH}};
    EXPECT_EQ(library.GetAudio(TYPE_SOUND::TOUCH), touch);
    // Without a NONE entry there is nothing to fall back to, and the lookup gives null.
    EXPECT_EQ(library.GetAudio(TYPE_SOUND::WIN), nullptr);
    AudioClipManager withNone;
    withNone.m_list = {{touch, TYPE_SOUND::TOUCH}, {none, TYPE_SOUND::NONE}};
    EXPECT_EQ(withNone.GetAudio(TYPE_SOUND::WIN), none);
    EXPECT_NE(AudioClipManager::FromPresets().GetAudio(TYPE_SOUND::SHOT3), nullptr);
}

} // namespace
} // namespace game::testing
