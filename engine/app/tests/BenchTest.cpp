/*
 * Checks the benchmark helpers by running them at small sizes: percentiles, a JSON document of a
 * chosen length, a world full of updating objects, and a timed save to disk. The save test ties
 * two of them together, since the files it reads back must equal what SampleDocument gives for the
 * same size.
 */
#include "engine/app/Bench.h"
#include "engine/app/BareWrite.h"
#include "engine/app/BusyWorld.h"
#include "engine/tween/TweenManager.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <unistd.h>

using namespace engine;

TEST(Bench, PercentilesAreNearestRank) {
    std::vector<double> hundred;
    for (int i = 100; i >= 1; --i) {
        hundred.push_back(i);
    }
    // The values go in from 100 down to 1, so a right answer needs PercentilesOf to order them
    // itself. Nearest rank picks a real sample: the 50th of 100 is 50, where interpolation would
    // give 50.5.
    const Percentiles p = PercentilesOf(hundred);
    EXPECT_EQ(p.p50, 50);
    EXPECT_EQ(p.p99, 99);
    EXPECT_EQ(PercentilesOf({7}).p99, 7);
    EXPECT_EQ(PercentilesOf({}).p50, 0);
}

TEST(Bench, SampleDocumentIsValidJsonOfTheAskedSize) {
    for (std::size_t bytes : {std::size_t{64}, std::size_t{1000}, std::size_t{20 * 1024}}) {
        const std::string doc = SampleDocument(bytes);
        EXPECT_EQ(doc.size(), bytes);
        EXPECT_TRUE(nlohmann::json::accept(doc)) << bytes;
    }
}

TEST(Bench, BusyWorldRunsEveryUpdateWakesRoutinesAndTweens) {
    BusyWorld busy(40, 10, 5);
    EXPECT_EQ(busy.GetWorld().Service<TweenManager>().ActiveCount(), 5);
    // Work is compared as a difference from this point: 60 steps must add at least 40 * 60 + 10 =
    // 2410.
    const auto before = busy.Work();
    for (int i = 0; i < 60; ++i) {
        busy.Step();
    }
    // 40 updates a frame, and each of the 10 routines wakes at least once in a second.
    EXPECT_GE(busy.Work() - before, 40 * 60 + 10);
    EXPECT_EQ(busy.GetWorld().Routines().Count(), 10);
    EXPECT_EQ(busy.GetWorld().Service<TweenManager>().ActiveCount(), 5); // endless loops
    const Vector3 scale = busy.GetWorld().FindObject("Busy0")->GetTransform().LocalScale();
    EXPECT_GT(scale.x, 1.0f);
}

TEST(Bench, SaveFigureWritesBothCopiesAndReportsBoth) {
    const auto dir =
        std::filesystem::temp_directory_path() / ("lanefire-bench-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    const auto figure = MeasurePreferenceSave(dir, 2048, 3);
    ASSERT_FALSE(figure.contains("error")) << figure.dump();
    for (const char* key : {"store_p50_ms", "store_p99_ms", "bare_p50_ms", "bare_p99_ms", "ratio_p50"}) {
        EXPECT_GT(figure.at(key).get<double>(), 0) << key;
    }
    auto read = [](const std::filesystem::path& file) {
        std::ifstream in(file);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    };
    EXPECT_EQ(read(dir / "prefs" / "GameData"), SampleDocument(2048));
    EXPECT_EQ(read(dir / "bare" / "GameData"), SampleDocument(2048));
    EXPECT_FALSE(std::filesystem::exists(dir / "bare" / "GameData.tmp"));

    // The parent folder does not exist here, and the write reports that by returning false.
    EXPECT_FALSE(BareDurableWrite(dir / "missing" / "x.tmp", dir / "missing" / "x", "abc"));
    std::filesystem::remove_all(dir);
}
