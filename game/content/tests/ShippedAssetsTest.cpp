/*
 * Checks the real content on disk and not built samples. One test loads the whole catalogue; the
 * other two read songs.json themselves, load each song's score and charts, and compare note times
 * and note density against the score. The fixture skips all of them when the song list is not
 * there. Note times come from ChartMath, so a change to its timing formulas can fail these tests
 * with no asset touched.
 */
#include "game/content/CatalogueLoader.h"
#include "game/content/ChartLoader.h"
#include "game/content/ChartMath.h"

#include "engine/audio/Score.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>

using namespace game;

// Checks the committed assets/ folder: it loads, every note lands on the music, and the
// difficulties get denser.

namespace {

const std::string AssetsDir = std::string(LANEFIRE_SOURCE_DIR) + "/assets";

// The song list stands for the whole folder: if it is missing, the tests are skipped and do not
// fail, even when other assets exist.
bool HaveAssets() {
    return std::filesystem::exists(AssetsDir + "/catalogue/songs.json");
}

// One song as songs.json names it: its score and its three charts, read straight from their
// files so that the timing checks do not wait for the art.
struct ShippedSong {
    std::string name;
    engine::Score score;
    // Kept in the order of the record's Datas, which the density test reads as rising difficulty.
    std::vector<Song> charts;
};

// Returns a value, so it can use only EXPECT checks; the ASSERT macros need a void function. A bad
// score or chart is therefore recorded as a failure and reading goes on, while malformed JSON or a
// missing key throws and ends the calling test.
std::vector<ShippedSong> ReadSongs() {
    std::vector<ShippedSong> out;
    const nlohmann::json songs = nlohmann::json::parse(std::ifstream(AssetsDir + "/catalogue/songs.json"));
    for (const auto& record : songs.at("records")) {
        ShippedSong song;
        song.name = record.at("ID").get<std::string>();
        const std::string music = record.at("Music").get<std::string>();
        // The loader returns an error text, empty on success, and fills the score through its
        // second argument.
        EXPECT_EQ(engine::LoadScoreFile(AssetsDir + "/" + music, song.score), "") << song.name;
        for (const auto& data : record.at("Datas")) {
            const std::string chart = data.at("SongData").get<std::string>();
            ChartLoadResult loaded = LoadChartFile(AssetsDir + "/" + chart, chart);
            EXPECT_TRUE(loaded) << loaded.error;
            // A chart that failed to load leaves an empty Song in its place, so the later charts
            // keep their difficulty index.
            song.charts.push_back(loaded ? *loaded.song : Song{});
        }
        out.push_back(std::move(song));
    }
    return out;
}

class ShippedAssets : public testing::Test {
protected:
    // Skipping in SetUp also keeps the test body from running.
    void SetUp() override {
        if (!HaveAssets()) {
            GTEST_SKIP() << "no assets/ folder yet";
        }
    }
};

} // namespace

TEST_F(ShippedAssets, LoadAsACompleteCatalogue) {
    const CatalogueLoadResult loaded = LoadCatalogue(AssetsDir);
    EXPECT_TRUE(loaded) << loaded.error;
}

TEST_F(ShippedAssets, EveryNoteReachesTheTargetLineOnASixteenthOfItsScore) {
    const std::vector<ShippedSong> songs = ReadSongs();
    EXPECT_EQ(songs.size(), std::size_t(SongCount));
    for (const ShippedSong& song : songs) {
        // A sixteenth is a quarter of a beat: at 0.5 s per beat the grid step is 0.125 s.
        const double step = song.score.SecondsPerBeat() / 4;
        const double clipSeconds = song.score.lengthBeats * song.score.SecondsPerBeat();
        for (std::size_t d = 0; d < song.charts.size(); ++d) {
            const Song& chart = song.charts[d];
            int off = 0;
            for (std::size_t s = 0; s < chart.notes.size(); ++s) {
                for (const SectionNotes& note : chart.notes[s].sectionData) {
                    const double at = ChartMath::SoundingTime(chart, note);
                    const double miss = std::fabs(at - std::round(at / step) * step);
                    // off rises for each bad note, but only the first three of a chart are
                    // printed. The increment has to stay behind the && so that good notes are not
                    // counted.
                    if ((miss > 0.001 || at < 0 || at > clipSeconds) && off++ < 3) {
                        ADD_FAILURE() << song.name << " chart " << d << " section " << s << ": note at " << at
                                      << " s is " << miss * 1000 << " ms off the grid of " << step << " s";
                    }
                }
            }
            EXPECT_EQ(off, 0) << song.name << " chart " << d;
        }
    }
}

TEST_F(ShippedAssets, PlayerNotesPerMinuteRiseWithDifficulty) {
    for (const ShippedSong& song : ReadSongs()) {
        // Must be an ASSERT: the loop below indexes three charts, and a shorter list would be read
        // past its end.
        ASSERT_EQ(song.charts.size(), 3u) << song.name;
        // All three charts are divided by the same song length, so within a song the comparison
        // comes down to the player's note counts.
        const double minutes = song.score.lengthBeats * song.score.SecondsPerBeat() / 60;
        double perMinute[3];
        for (std::size_t d = 0; d < 3; ++d) {
            perMinute[d] = ChartMath::PlayerNoteCount(song.charts[d]) / minutes;
        }
        // Strictly less: two difficulties with equal density fail.
        EXPECT_LT(perMinute[0], perMinute[1]) << song.name;
        EXPECT_LT(perMinute[1], perMinute[2]) << song.name;
    }
}
