// Every committed chart lands on its score: notes reach the target line on a sixteenth of the
// song, on a note the score actually plays, and the difficulties really rise. Read from the files.

#include "engine/audio/Score.h"
#include "game/core/ContentIds.h"
#include "tools/songgen/ChartTiming.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <fstream>

namespace {

using nlohmann::json;

const std::string Assets = std::string(LANEFIRE_SOURCE_DIR) + "/assets/";

json ReadJson(const std::string& path) {
    std::ifstream in(path);
    return json::parse(in, nullptr, false);
}

struct PlayerNote {
    double clip;
    int lane;
    double holdMs;
};

class ChartOfSong : public testing::TestWithParam<int> {};

TEST_P(ChartOfSong, LandsOnTheMusicAndRisesByDifficulty) {
    const json songs = ReadJson(Assets + "catalogue/songs.json");
    ASSERT_FALSE(songs.is_discarded());
    const json& record = songs["records"][GetParam()];
    const std::string id = record["ID"];
    ASSERT_EQ(id, game::ToString(static_cast<game::Vexa_Song>(GetParam())));

    engine::Score score;
    ASSERT_EQ(engine::LoadScoreFile(Assets + record["Music"].get<std::string>(), score), "");
    const double step = score.SecondsPerBeat() / 4;
    const double length = score.lengthBeats * score.SecondsPerBeat();
    EXPECT_GE(length, 59.9);
    EXPECT_LE(length, 110.1);
    std::vector<double> onsets; // every pitched note of the score, in clip seconds
    for (const engine::ScoreTrack& t : score.tracks) {
        for (const engine::ScoreNote& n : t.notes) {
            onsets.push_back(n.beat * score.SecondsPerBeat());
        }
    }
    std::sort(onsets.begin(), onsets.end());
    const auto played = [&](double clip) {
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
        double previous = 0;
        std::vector<PlayerNote> player;
        for (const json& section : song["notes"]) {
            const bool mustHit = section["mustHitSection"];
            const json& data = section["sectionData"];
            ASSERT_EQ(data.size(), section["sectionNotes"].size());
            for (std::size_t k = 0; k < data.size(); ++k) {
                const double timeStart = data[k]["timeStart"];
                const int pos = data[k]["pos"];
                const double hold = data[k]["length"];
                ASSERT_GE(timeStart, previous) << "notes out of release order";
                previous = timeStart;
                const double clip = songgen::ClipTimeAtTarget(timeStart, speed, noteDelay, startTime);
                const double grid = std::round(clip / step) * step;
                EXPECT_NEAR(clip, grid, 0.001) << "note at " << timeStart << " misses the sixteenth grid";
                EXPECT_TRUE(clip >= 0 && clip < length) << timeStart;
                EXPECT_TRUE(played(clip)) << "no note of the score starts at clip " << clip;
                const json& raw = section["sectionNotes"][k];
                EXPECT_NEAR(raw[0].get<double>() / 1000, clip, 0.001);
                EXPECT_EQ(raw[1].get<int>(), pos);
                EXPECT_EQ(raw[2].get<double>(), hold);
                EXPECT_TRUE(pos >= -7 && pos <= 7);
                if ((mustHit && pos >= 0 && pos < 4) || (!mustHit && pos > 3)) {
                    player.push_back({clip, pos % 4, hold});
                }
                if (pos < 0 && pos > -4) {
                    EXPECT_TRUE(mustHit)
                        << "a self-sung note outside the player's bars would overfill the counter";
                }
            }
        }
        ASSERT_FALSE(player.empty());
        for (std::size_t k = 1; k < player.size(); ++k) {
            EXPECT_LE(player[k - 1].clip + player[k - 1].holdMs / 1000, player[k].clip + 1e-6)
                << "hold overlaps";
            if (d == 0) {
                EXPECT_LE(std::abs(player[k].lane - player[k - 1].lane), 1)
                    << "EASY jumps at " << player[k].clip;
                EXPECT_EQ(player[k].holdMs, 0) << "EASY hold at " << player[k].clip;
            }
        }
        perMinute[d] = player.size() * 60.0 / length;
    }
    EXPECT_LT(perMinute[0], perMinute[1]);
    EXPECT_LT(perMinute[1], perMinute[2]);
    EXPECT_LT(speeds[0], speeds[1]);
    EXPECT_LT(speeds[1], speeds[2]);
}

INSTANTIATE_TEST_SUITE_P(AllSongs, ChartOfSong, testing::Range(0, game::SongCount),
                         [](const testing::TestParamInfo<int>& info) {
                             return std::string(game::ToString(static_cast<game::Vexa_Song>(info.param)));
                         });

TEST(MenuMusic, IsAScoreThatLoops) {
    engine::Score score;
    ASSERT_EQ(engine::LoadScoreFile(Assets + "music/menu.json", score), "");
    EXPECT_EQ(std::fmod(score.lengthBeats, 4.0), 0.0) << "a loop of whole bars";
    EXPECT_FALSE(score.tracks.empty());
}

} // namespace
