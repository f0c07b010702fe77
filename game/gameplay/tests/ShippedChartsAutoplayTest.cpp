// Every shipped chart, played through on the shipped stage by the autoplay bot: each player note is
// caught (none missed), so nothing in a chart asks for more than the target can do.

#include "game/gameplay/tests/MatchFixture.h"

#include "engine/ui/prefab/Prefab.h"
#include "game/content/ChartLoader.h"
#include "game/content/ChartMath.h"
#include "game/core/ContentIds.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <string>

namespace game::testing {
namespace {

const std::string Assets = std::string(LANEFIRE_SOURCE_DIR) + "/assets";

class ShippedChartAutoplay : public MatchFixture, public ::testing::WithParamInterface<int> {
protected:
    // The catalogue holds the one song with its three shipped charts; the stage is the shipped one.
    void BuildSong(int id) {
        std::ifstream in(Assets + "/catalogue/songs.json");
        const nlohmann::json songs = nlohmann::json::parse(in, nullptr, false);
        ASSERT_FALSE(songs.is_discarded());
        const nlohmann::json& record = songs["records"][id];
        ContentCatalogue lists;
        auto bf = std::make_shared<CharacterConfig>();
        bf->ID = Vexa_Character::BF;
        lists.Characters = {bf};
        auto song = std::make_shared<SongConfig>();
        song->ID = static_cast<Vexa_Song>(0);
        song->Enemy = Vexa_Character::BF;
        for (int d = 0; d < 3; ++d) {
            const std::string path = record["Datas"][d]["SongData"];
            ChartLoadResult chart = LoadChartFile(Assets + "/" + path);
            ASSERT_TRUE(chart) << chart.error;
            song->Datas.push_back(SongDiff{10, static_cast<Difficult>(d), *chart.song});
        }
        lists.Songs.push_back(song);
        world->CreateObject("Catalogue").AddComponent<ConfigManager>(std::move(lists));
        world->CreateObject("GameManager").AddComponent<GameManager>();
        Singleton<EventGlobalManager>::Instance();
        const engine::PrefabLoadResult stage = engine::LoadPrefab("prefabs/Stage.json", Assets);
        ASSERT_TRUE(stage) << stage.error;
        controller = engine::Instantiate(*stage.prefab, *world).GetComponent<GameplayController>();
        ASSERT_NE(controller, nullptr);
        world->Step(1.0 / 60);
        Context::selectedSong = song->ID;
    }
};

TEST_P(ShippedChartAutoplay, CatchesEveryPlayerNoteAtEveryDifficulty) {
    BuildSong(GetParam());
    if (HasFatalFailure()) {
        return;
    }
    controller->SetAutoplay(true);
    for (int d = 0; d < 3; ++d) {
        SCOPED_TRACE("difficulty " + std::to_string(d));
        Context::selectedDiff = static_cast<Difficult>(d);
        log = {};
        StartAndRunToGo();
        // The longest song is 110 s; the win comes 2.5 s after its last note.
        for (int i = 0; i < 120 * 60 && log.winFrames.empty(); ++i) {
            Step();
        }
        ASSERT_EQ(log.winFrames.size(), 1u) << "the chart never ended";
        ASSERT_EQ(log.maxScores.size(), 1u);
        EXPECT_GT(log.maxScores[0], 30) << "a chart with hardly any notes";
        EXPECT_EQ(log.misses, 0);
        EXPECT_EQ(static_cast<int>(log.moves.size()), log.maxScores[0]) << "every player note counted";
        int perfect = 0;
        for (int points : log.scores) {
            perfect += points == ObjectMove::PerfectScore ? 1 : 0;
        }
        EXPECT_GE(perfect, log.maxScores[0] * 9 / 10) << "the bot catches notes on the line, not late";
    }
}

INSTANTIATE_TEST_SUITE_P(AllSongs, ShippedChartAutoplay, ::testing::Range(0, SongCount),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return std::string(ToString(static_cast<Vexa_Song>(info.param)));
                         });

} // namespace
} // namespace game::testing
