// Every committed chart lands on its score: notes reach the target line on a sixteenth of the
// song, on a note the score actually plays, and the difficulties really rise. Read from the files.

#include "engine/audio/Score.h"
#include "game/content/NoteGeometry.h"
#include "game/core/ContentIds.h"
#include "tools/songgen/ChartTiming.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <fstream>

namespace {

using nlohmann::json;

const std::string Assets = std::string(LANEFIRE_SOURCE_DIR) + "/assets/";

json ReadJson(const std::string& path) {
    std::ifstream in(path);
    // With exceptions turned off, a missing or malformed file gives a discarded value, which
    // callers test with is_discarded.
    return json::parse(in, nullptr, false);
}

// One note the player has to hit: clip is its arrival at the target in seconds of the song, lane
// runs from 0 to 3, and holdMs is 0 for a tap.
struct PlayerNote {
    double clip;
    int lane;
    double holdMs;
};

// Seconds after its arrival that a hold keeps the target: its written length, or longer when its
// trail takes longer to pass (the match lets a hold go once the trail's end is half a world unit
// below the target line).
double HoldKeepsTarget(double holdMs, double bpm, double speed) {
    if (holdMs <= 0) {
        return 0;
    }
    const double beats = holdMs * bpm / 60000;
    // The trail is two world units long per beat, plus the half unit. A 500 ms hold at 120 bpm is
    // one beat, so 2.5 units must pass; at 4 units a second that takes 0.625 s, longer than the
    // written 0.5 s, and 0.625 is returned.
    return std::max(holdMs / 1000, (0.5 + 2 * beats) / (game::NoteGeometry::SpeedMoveDefault * speed));
}

// Player notes per second of every song and difficulty, read from the committed files.
std::array<std::array<double, 3>, game::SongCount> PerSecond() {
    // Starts at zero, and a song whose score cannot be loaded keeps its zeros. The loop does not
    // run at all when the catalogue is unreadable.
    std::array<std::array<double, 3>, game::SongCount> table{};
    const json songs = ReadJson(Assets + "catalogue/songs.json");
    for (int i = 0; i < game::SongCount && !songs.is_discarded(); ++i) {
        const json& record = songs["records"][i];
        engine::Score score;
        if (!engine::LoadScoreFile(Assets + record["Music"].get<std::string>(), score).empty()) {
            continue;
        }
        const double length = score.lengthBeats * score.SecondsPerBeat();
        for (int d = 0; d < 3; ++d) {
            const json chart = ReadJson(Assets + record["Datas"][d]["SongData"].get<std::string>());
            int count = 0;
            for (const json& section : chart["song"]["notes"]) {
                const bool mustHit = section["mustHitSection"];
                for (const json& note : section["sectionData"]) {
                    const int pos = note["pos"];
                    // Positions are relative to the section: 0 to 3 belong to the player when
                    // mustHitSection is set, 4 to 7 when it is not. Position 5 therefore counts
                    // only in a section without the flag, and negative positions never count.
                    count += (mustHit && pos >= 0 && pos < 4) || (!mustHit && pos > 3) ? 1 : 0;
                }
            }
            table[i][d] = count / length;
        }
    }
    return table;
}

// The parameter is the song's index in the catalogue, which must equal its Vexa_Song value; the
// test checks this through the record's ID.
class ChartOfSong : public testing::TestWithParam<int> {};

TEST_P(ChartOfSong, LandsOnTheMusicAndRisesByDifficulty) {
    const json songs = ReadJson(Assets + "catalogue/songs.json");
    ASSERT_FALSE(songs.is_discarded());
    const json& record = songs["records"][GetParam()];
    const std::string id = record["ID"];
    ASSERT_EQ(id, game::ToString(static_cast<game::Vexa_Song>(GetParam())));

    engine::Score score;
    ASSERT_EQ(engine::LoadScoreFile(Assets + record["Music"].get<std::string>(), score), "");
    // A sixteenth is a quarter of a beat, 0.125 s at 120 beats a minute.
    const double step = score.SecondsPerBeat() / 4;
    const double length = score.lengthBeats * score.SecondsPerBeat();
    // Songs last 60 to 110 seconds, with a tenth of a second of tolerance at each end.
    EXPECT_GE(length, 59.9);
    EXPECT_LE(length, 110.1);
    std::vector<double> onsets; // every pitched note of the score, in clip seconds
    for (const engine::ScoreTrack& t : score.tracks) {
        for (const engine::ScoreNote& n : t.notes) {
            onsets.push_back(n.beat * score.SecondsPerBeat());
        }
    }
    // The tracks were appended one after another, and the binary search in played needs ascending
    // times.
    std::sort(onsets.begin(), onsets.end());
    const auto played = [&](double clip) {
        // Finds the first onset no earlier than 1 ms before the clip time, then accepts it if it
        // is at most 1 ms after. If that first one is too late, all later ones are too.
        const auto it = std::lower_bound(onsets.begin(), onsets.end(), clip - 0.001);
        return it != onsets.end() && *it <= clip + 0.001;
    };

    double perMinute[3] = {};
    double speeds[3] = {};
    for (int d = 0; d < 3; ++d) {
        const std::string path = record["Datas"][d]["SongData"];
        SCOPED_TRACE(path);
        const json chart = ReadJson(Assets + path);
        ASSERT_FALSE(chart.is_discarded());
        const json& song = chart["song"];
        EXPECT_EQ(song["bpm"].get<double>(), score.tempo);
        EXPECT_EQ(song["endTime"].get<double>(), 0);
        const double speed = speeds[d] = song["speed"];
        const double noteDelay = song["noteDelay"], startTime = song["startTime"];
        // Carried across the sections of one chart, so the release order must hold over section
        // borders as well. Starting at 0 also rules out a negative first time.
        double previous = 0;
        std::vector<PlayerNote> player;
        for (const json& section : song["notes"]) {
            const bool mustHit = section["mustHitSection"];
            const json& data = section["sectionData"];
            // The two lists describe the same notes index by index, so equal sizes are needed
            // before sectionNotes is indexed with k.
            ASSERT_EQ(data.size(), section["sectionNotes"].size());
            for (std::size_t k = 0; k < data.size(); ++k) {
                const double timeStart = data[k]["timeStart"];
                const int pos = data[k]["pos"];
                const double hold = data[k]["length"];
                ASSERT_GE(timeStart, previous) << "notes out of release order";
                previous = timeStart;
                // timeStart is when a note is released, not when it is hit, so it is converted to
                // the moment of arrival before any comparison with the music.
                const double clip = songgen::ClipTimeAtTarget(timeStart, speed, noteDelay, startTime);
                // Rounds to the nearest sixteenth: with a step of 0.125, clip 1.2504 gives grid
                // 1.25, and the 0.0004 difference passes.
                const double grid = std::round(clip / step) * step;
                EXPECT_NEAR(clip, grid, 0.001) << "note at " << timeStart << " misses the sixteenth grid";
                EXPECT_TRUE(clip >= 0 && clip < length) << timeStart;
                EXPECT_TRUE(played(clip)) << "no note of the score starts at clip " << clip;
                // The raw entry holds time in milliseconds, position and hold length. Its time is
                // already the arrival, so it is compared with clip and not with timeStart.
                const json& raw = section["sectionNotes"][k];
                EXPECT_NEAR(raw[0].get<double>() / 1000, clip, 0.001);
                EXPECT_EQ(raw[1].get<int>(), pos);
                EXPECT_EQ(raw[2].get<double>(), hold);
                EXPECT_TRUE(pos >= -7 && pos <= 7);
                if ((mustHit && pos >= 0 && pos < 4) || (!mustHit && pos > 3)) {
                    // The remainder folds both halves onto the same four lanes, so position 6 is
                    // lane 2.
                    player.push_back({clip, pos % 4, hold});
                }
                if (pos < 0 && pos > -4) {
                    EXPECT_TRUE(mustHit)
                        << "a self-sung note outside the player's bars would overfill the counter";
                }
            }
        }
        // Without this, a chart with no player notes would pass the pair checks below unexamined.
        ASSERT_FALSE(player.empty());
        for (std::size_t k = 1; k < player.size(); ++k) {
            EXPECT_LE(player[k - 1].clip + player[k - 1].holdMs / 1000, player[k].clip + 1e-6)
                << "hold overlaps";
            // A finger drags the target at most two lanes a tenth of a second, and only once the
            // previous note (or the hold the match still scores) has let it go.
            const double free =
                player[k - 1].clip + HoldKeepsTarget(player[k - 1].holdMs, song["bpm"], speed);
            // After a tap the target is free at the tap's own time; after a hold, only when
            // HoldKeepsTarget has run out.
            const double gap = player[k].clip - free;
            const int lanes = std::abs(player[k].lane - player[k - 1].lane);
            // Strictly above zero, so two player notes arriving at the same moment fail too.
            EXPECT_GT(gap, 0.0) << "a note while the target is still held, at " << player[k].clip;
            // Each lane costs 0.05 s. A gap of 0.125 s allows a move of two lanes (0.1 s) but not
            // three (0.15 s).
            EXPECT_LE(lanes * 0.05, gap + 1e-6) << lanes << " lanes in " << gap << " s at " << player[k].clip
                                                << " (more than a finger can follow)";
            if (d == 0) {
                EXPECT_LE(std::abs(player[k].lane - player[k - 1].lane), 1)
                    << "EASY jumps at " << player[k].clip;
                EXPECT_EQ(player[k].holdMs, 0) << "EASY hold at " << player[k].clip;
            }
        }
        // All three difficulties divide by the same song length, so the comparisons below come
        // down to note counts; 100 notes in 80 s give 75.
        perMinute[d] = player.size() * 60.0 / length;
    }
    EXPECT_LT(perMinute[0], perMinute[1]);
    EXPECT_LT(perMinute[1], perMinute[2]);
    EXPECT_LT(speeds[0], speeds[1]);
    EXPECT_LT(speeds[1], speeds[2]);
}

// Range leaves out its end value, so the parameters run from 0 to SongCount - 1. Each case is
// named after its song, and gtest needs those names to be unique.
INSTANTIATE_TEST_SUITE_P(AllSongs, ChartOfSong, testing::Range(0, game::SongCount),
                         [](const testing::TestParamInfo<int>& info) {
                             return std::string(game::ToString(static_cast<game::Vexa_Song>(info.param)));
                         });

// The difficulties are far apart and reach what players of the genre expect, while the tutorial
// stays gentle.
TEST(ChartDensity, RisesToTheGenresNormsAfterTheTutorial) {
    const auto table = PerSecond();
    // Unread songs stay at zero in the table, so this stops the test with a clear message before
    // the ratios are judged.
    ASSERT_GT(table[1][2], 0) << "the charts cannot be read";
    std::array<double, 3> mean{};
    // Song 0 is the tutorial and stays out of the means, hence the start at 1 and the divisor
    // SongCount - 1. It has its own upper limits at the end.
    for (int i = 1; i < game::SongCount; ++i) {
        for (int d = 0; d < 3; ++d) {
            mean[d] += table[i][d] / (game::SongCount - 1);
        }
        // The ratios are checked per song: 1.0 notes a second at EASY asks for more than 1.3 at
        // NORMAL, and 1.8 at NORMAL for more than 2.07 at HARD.
        EXPECT_GT(table[i][1], 1.3 * table[i][0]) << "NORMAL barely above EASY in song " << i;
        EXPECT_GT(table[i][2], 1.15 * table[i][1]) << "HARD barely above NORMAL in song " << i;
    }
    // The mean at EASY is bounded on both sides, 0.85 to 1.15, while NORMAL and HARD only have a
    // lower bound.
    EXPECT_NEAR(mean[0], 1.0, 0.15);
    EXPECT_GE(mean[1], 1.8);
    EXPECT_GE(mean[2], 2.8);
    EXPECT_LT(table[0][2], 1.5) << "the tutorial at HARD";
    EXPECT_LT(table[0][0], 0.7) << "the tutorial at EASY";
}

TEST(MenuMusic, IsAScoreThatLoops) {
    engine::Score score;
    ASSERT_EQ(engine::LoadScoreFile(Assets + "music/menu.json", score), "");
    // The remainder must be exactly zero: 64 beats are 16 bars and pass, 66 leave 2 and fail.
    EXPECT_EQ(std::fmod(score.lengthBeats, 4.0), 0.0) << "a loop of whole bars";
    EXPECT_FALSE(score.tracks.empty());
}

} // namespace
