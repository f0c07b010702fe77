// Imported charts played by the real match under autoplay: every player note caught, each at its
// authored time within a frame, every hold scoring for its authored length; at a practice speed,
// at its authored time in the music slowed to that speed, each hold as much longer.
#include "game/content/ChartMath.h"
#include "game/content/NoteGeometry.h"
#include "game/gameplay/tests/MatchFixture.h"
#include "game/songs/MySongs.h"
#include "game/songs/PracticeSpeed.h"
#include "game/songs/SongImporter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace game::songs {
namespace {

const std::string Fixtures = std::string(LANEFIRE_SOURCE_DIR) + "/game/songs/tests/fixtures/";
constexpr double FrameSeconds = 1.0 / 60.0;

struct MatchCase {
    const char* name;
    std::string path;
    std::string audio;
    Difficult diff;
    int holds;          ///< holds the chart keeps
    double speed = 1.0; ///< practice speed
};

class ImportedMatch : public game::testing::MatchFixture, public ::testing::WithParamInterface<MatchCase> {};

TEST_P(ImportedMatch, AutoplayCatchesEveryNoteOnItsTime) {
    const MatchCase& c = GetParam();
    const ImportOutcome outcome = ImportSong(c.path, c.audio, dir);
    ASSERT_TRUE(outcome.ok) << outcome.message;
    const std::unique_ptr<MySong> found = MySongs::Find(dir, outcome.id);
    ASSERT_TRUE(found);
    std::string error;
    const std::shared_ptr<SongConfig> config = MySongs::Load(*found, error);
    ASSERT_TRUE(config) << error;
    const Song chart =
        PracticeSpeed::ChartAt(config->Datas[static_cast<std::size_t>(c.diff)].SongData, c.speed);

    // The authored time of every player note, as the match clock reads it, from the raw notes.
    struct Expect {
        double clock;
        double holdMs;
    };
    std::vector<Expect> expected;
    const double audioDelay = ChartMath::AudioDelay(chart);
    for (const Notes& section : chart.notes) {
        for (const auto& raw : section.sectionNotes) {
            if (ChartMath::ReadLaneCode(static_cast<int>(raw[1]), section.mustHitSection).ownerIsPlayer) {
                // In music slowed to `speed`, a sound at t plays at t / speed.
                expected.push_back(
                    {raw[0] / 1000.0 / c.speed + audioDelay - chart.startTime, raw[2] / c.speed});
            }
        }
    }
    ASSERT_FALSE(expected.empty());

    BuildCatalogue({chart});
    const double fall = NoteGeometry::SpeedMoveDefault * chart.speed;
    // When each caught note reaches (or reached) the target line, from where it is at the catch.
    std::vector<double> arrivals;
    std::vector<float> holdBeats;
    std::vector<const ObjectMove*> seen;
    std::vector<double> holdEnds;
    // The match clock stops with the last release; notes in flight still fall a frame a frame.
    double clock = 0;
    MatchHooks::Current().onAddMove = [&](int lane, float beats) {
        const ObjectMove* caught = nullptr;
        for (const auto& handle : controller->lsObjectMove) {
            const ObjectMove* n = handle.Get();
            if (n && n->IsActiveAndEnabled() && !n->active && n->type == lane &&
                std::find(seen.begin(), seen.end(), n) == seen.end() &&
                (!caught || n->GetTransform().Position().y > caught->GetTransform().Position().y)) {
                caught = n;
            }
        }
        ASSERT_TRUE(caught) << "no caught note in lane " << lane;
        seen.push_back(caught);
        arrivals.push_back(clock + (caught->GetTransform().Position().y - NoteGeometry::TargetY) / fall);
        holdBeats.push_back(beats);
    };
    Singleton<EventGlobalManager>::Instance()->OnEndEffectBonus.AddListener(
        this, [&] { holdEnds.push_back(clock); });
    controller->SetAutoplay(true);
    StartAndRunToGo();
    clock = controller->time;
    for (int i = 0; i < 60 * 60 && log.winFrames.empty(); ++i) {
        // Notes back in the pool may come back as new ones.
        std::erase_if(seen, [](const ObjectMove* n) { return !n->IsActiveAndEnabled(); });
        Step();
        clock = controller->enable ? double(controller->time) : clock + FrameSeconds;
    }
    Singleton<EventGlobalManager>::Instance()->OnEndEffectBonus.RemoveListenersOf(this);
    ASSERT_FALSE(log.winFrames.empty()) << "the chart never ended";
    EXPECT_EQ(log.misses, 0);
    ASSERT_EQ(arrivals.size(), expected.size());
    std::vector<std::pair<double, double>> holds; // arrival, authored end
    for (std::size_t i = 0; i < arrivals.size(); ++i) {
        EXPECT_NEAR(arrivals[i], expected[i].clock, FrameSeconds + 1e-4) << "note " << i;
        if (holdBeats[i] > 0) {
            holds.emplace_back(arrivals[i], arrivals[i] + expected[i].holdMs / 1000.0);
        }
    }
    // Each hold scores from its note's arrival for its authored length.
    ASSERT_EQ(static_cast<int>(holds.size()), c.holds);
    for (std::size_t h = 0; h < holds.size(); ++h) {
        double nearest = 1e9;
        for (double t : holdEnds) {
            nearest = std::fabs(t - holds[h].second) < std::fabs(nearest - holds[h].second) ? t : nearest;
        }
        EXPECT_NEAR(nearest, holds[h].second, FrameSeconds + 1e-4) << "hold " << h;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Formats, ImportedMatch,
    ::testing::Values(
        MatchCase{"StepManiaChallenge", Fixtures + "sm_song", "", Difficult::HARD, 2},
        MatchCase{"StepManiaEasy", Fixtures + "sm_song", "", Difficult::EASY, 0},
        MatchCase{"SscWithDelays", Fixtures + "ssc_song", "", Difficult::NORMAL, 1},
        MatchCase{"OsuDense", Fixtures + "osu_song", "", Difficult::HARD, 2},
        MatchCase{"OsuSparse", Fixtures + "osu_song", "", Difficult::EASY, 1},
        MatchCase{"Sections", Fixtures + "click120.json", "", Difficult::NORMAL, 2},
        MatchCase{"AutoChartedHard", Fixtures + "click120.mp3", "", Difficult::HARD, 0},
        MatchCase{"AutoChartedHolds", Fixtures + "tones.ogg", "", Difficult::EASY, 10},
        MatchCase{"FlatSections", Fixtures + "flat.json", Fixtures + "click120.ogg", Difficult::NORMAL, 1},
        MatchCase{"SectionsAtHalfSpeed", Fixtures + "click120.json", "", Difficult::NORMAL, 2, 0.5},
        MatchCase{"StepManiaAtThreeQuarters", Fixtures + "sm_song", "", Difficult::HARD, 2, 0.75},
        MatchCase{"SscWithDelaysAtHalfSpeed", Fixtures + "ssc_song", "", Difficult::NORMAL, 1, 0.5},
        // The last note is a hold that outlasts the pause before the win: it still scores to its end.
        MatchCase{"FinalHold", Fixtures + "final_hold.json", Fixtures + "click120.ogg", Difficult::NORMAL, 1},
        MatchCase{"AutoChartedHoldsAtHalfSpeed", Fixtures + "tones.ogg", "", Difficult::EASY, 10, 0.5}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace game::songs
