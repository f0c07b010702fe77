// The player's audio offset and note speed: read from their own preference keys, they move when
// notes arrive (offset) or how fast they fall (speed), and nothing else.

#include "game/gameplay/tests/MatchFixture.h"

#include "engine/platform/PreferenceStore.h"
#include "game/content/NoteGeometry.h"
#include "game/gameplay/MatchJudgements.h"
#include "game/gameplay/TimingSettings.h"

#include <cmath>
#include <map>
#include <numeric>

namespace game::testing {
namespace {

constexpr double FrameSeconds = 1.0 / 60;

// Thirty player notes at uneven times, over every lane, some of them holds.
Song UnevenChart() {
    std::vector<SectionNotes> notes;
    for (int i = 0; i < 30; ++i) {
        notes.push_back({static_cast<float>(0.2 + i * 0.383), i * 3 % 4, i % 7 == 3 ? 120.0f : 0.0f});
    }
    return Chart({Section(true, notes)});
}

class TimingSettingsTest : public MatchFixture {
protected:
    engine::PreferenceStore& Prefs() { return engine::Platform::Get().Prefs(); }

    struct Hit {
        double seconds; // match clock of the frame that judged it
        int lane;
        int points;
    };
    double meanOffsetMs = 0; // the results' early/late figure of the last play
    // Plays UnevenChart under autoplay and returns every judged hit in order.
    std::vector<Hit> PlayAndJudge() {
        std::vector<Hit> hits;
        MatchHooks& h = MatchHooks::Current();
        int lane = -1;
        h.onAddMove = [&](int l, float) { lane = l; };
        h.onAddScore = [&](int points) {
            if (points >= ObjectMove::GoodScore) {
                hits.push_back({controller->time, lane, points});
            }
        };
        controller->SetAutoplay(true);
        MatchJudgements::Current().Reset();
        StartAndRunToGo();
        for (int i = 0; i < 60 * 20 && log.winFrames.empty(); ++i) {
            Step();
        }
        EXPECT_EQ(log.winFrames.size(), 1u);
        meanOffsetMs = MatchJudgements::Current().MeanOffsetMs();
        return hits;
    }
};

TEST_F(TimingSettingsTest, StoredUnderTheirOwnKeysWithinTheirRanges) {
    BuildCatalogue({UnevenChart()});
    const std::optional<std::string> record = Prefs().GetString("GameData");
    EXPECT_EQ(TimingSettings::OffsetMs(), 0);
    EXPECT_EQ(TimingSettings::NoteSpeedPercent(), 100);
    struct Case {
        const char* stored;
        int offset, speed;
    };
    for (const Case& c : {Case{"40", 40, 50}, Case{"-350", -200, 50}, Case{"999", 200, 200},
                          Case{"fast", 0, 100}, Case{"", 0, 100}, Case{"-200", -200, 50}}) {
        SCOPED_TRACE(c.stored);
        ASSERT_TRUE(Prefs().SetString(TimingSettings::OffsetKey, c.stored));
        ASSERT_TRUE(Prefs().SetString(TimingSettings::NoteSpeedKey, c.stored));
        EXPECT_EQ(TimingSettings::OffsetMs(), c.offset);
        EXPECT_EQ(TimingSettings::NoteSpeedPercent(), c.speed);
    }
    EXPECT_TRUE(TimingSettings::SetOffsetMs(-250));
    EXPECT_EQ(Prefs().GetString(TimingSettings::OffsetKey), "-200");
    EXPECT_TRUE(TimingSettings::SetNoteSpeedPercent(130));
    EXPECT_EQ(Prefs().GetString(TimingSettings::NoteSpeedKey), "130");
    EXPECT_EQ(Prefs().GetString("GameData"), record) << "the save document is not touched";
    char text[16];
    EXPECT_STREQ(TimingSettings::FormatOffset(40, text), "+40 ms");
    EXPECT_STREQ(TimingSettings::FormatOffset(-5, text), "-5 ms");
    EXPECT_STREQ(TimingSettings::FormatOffset(0, text), "0 ms");
    EXPECT_STREQ(TimingSettings::FormatNoteSpeed(50, text), "0.5x");
    EXPECT_STREQ(TimingSettings::FormatNoteSpeed(200, text), "2.0x");
}

TEST_F(TimingSettingsTest, AFortyMillisecondOffsetShiftsEveryJudgedHitByFortyMillisecondsAndNothingElse) {
    BuildCatalogue({UnevenChart()});
    const std::vector<Hit> plain = PlayAndJudge();
    const float plainDelay = controller->timeDelay;
    ASSERT_EQ(plain.size(), 30u);
    // The bot waits on each note's lane, so every hit is on the beat as the rules judge it: the
    // first frame the note touches the target.
    EXPECT_EQ(meanOffsetMs, 0.0) << "the bot plays on time";

    ASSERT_TRUE(TimingSettings::SetOffsetMs(40));
    log = {};
    const std::vector<Hit> shifted = PlayAndJudge();
    ASSERT_EQ(shifted.size(), plain.size());
    EXPECT_FLOAT_EQ(controller->timeDelay, plainDelay) << "the song starts when it did";
    double sum = 0;
    for (std::size_t i = 0; i < plain.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(shifted[i].lane, plain[i].lane);
        EXPECT_EQ(shifted[i].points, plain[i].points);
        const double shift = shifted[i].seconds - plain[i].seconds;
        // Releases and contacts fall on frames: each hit is judged within a frame of its shifted
        // time.
        EXPECT_NEAR(shift, 0.040, FrameSeconds + 1e-4);
        sum += shift;
    }
    EXPECT_NEAR(sum / plain.size(), 0.040, 0.006) << "on average exactly the offset";
    EXPECT_EQ(meanOffsetMs, 0.0) << "notes and judgement move together: still on time";
    EXPECT_EQ(log.misses, 0);
}

TEST_F(TimingSettingsTest, EveryNoteSpeedBringsEachNoteToTheTargetLineOnItsBeat) {
    const Song chart = UnevenChart();
    BuildCatalogue({chart});
    for (int percent : {100, 50, 130, 200}) {
        SCOPED_TRACE(percent);
        ASSERT_TRUE(TimingSettings::SetNoteSpeedPercent(percent));
        StartAndRunToGo();
        Target().GetTransform().SetPosition({10, NoteGeometry::TargetY, 0}); // out of the notes' way
        // The match-clock time each live note object crosses the target line, interpolated
        // between the frames either side of it.
        std::map<const ObjectMove*, double> lastY;
        std::vector<double> crossings;
        // The match clock runs from the frame after GO, a frame's time each frame.
        const std::int64_t go = Frame();
        for (int frame = 0; frame < 60 * 16; ++frame) {
            const double before = static_cast<double>(Frame() - go) * FrameSeconds;
            std::map<const ObjectMove*, double> y;
            Step();
            for (const auto& handle : controller->lsObjectMove) {
                const ObjectMove* note = handle.Get();
                if (!note || !note->IsActiveAndEnabled()) {
                    continue;
                }
                const double now = note->GetTransform().Position().y;
                y[note] = now;
                const auto was = lastY.find(note);
                if (was != lastY.end() && was->second > NoteGeometry::TargetY &&
                    now <= NoteGeometry::TargetY) {
                    const double f = (was->second - NoteGeometry::TargetY) / (was->second - now);
                    crossings.push_back(before + f * FrameSeconds);
                }
            }
            lastY = std::move(y);
        }
        ASSERT_EQ(crossings.size(), chart.notes[0].sectionData.size());
        for (std::size_t i = 0; i < crossings.size(); ++i) {
            const double beat =
                chart.notes[0].sectionData[i].timeStart + NoteGeometry::TravelSeconds(chart.speed);
            // A note leaves on the first frame at or after its release time, so it is up to a frame late.
            EXPECT_GE(crossings[i], beat - 1e-3) << i;
            EXPECT_LE(crossings[i], beat + FrameSeconds + 1e-3) << i;
        }
        EXPECT_FLOAT_EQ(controller->ChartSpeed(), chart.speed * percent / 100.0f);
        Singleton<EventGlobalManager>::Instance()->OnEndPlay.Dispatch(false);
        Step();
    }
}

} // namespace
} // namespace game::testing
