/*
 * Runs the whole route from AnalyticManager through LocalAnalyticsService to an HTTP collector on
 * the loopback interface, which refuses the first posts. Three calls are made before the service
 * is handed over and one after, so both the replay and the direct path are covered. After Flush,
 * the test compares the lines the collector accepted, then the log messages and the file in the
 * data folder.
 */
#include "game/services/analytics/LocalAnalyticsService.h"
#include "game/services/analytics/AnalyticManager.h"
#include "game/services/analytics/tests/ServicesTestSupport.h"

#include "engine/net/tests/LoopbackHttpServer.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <mutex>
#include <sstream>

namespace game {
namespace {

using namespace std::chrono_literals;
using engine::net::testing::LoopbackHttpServer;
using engine::net::testing::LoopbackRequest;
using engine::net::testing::LoopbackResponse;

// A collector that answers 503 to its first `outage` posts, then keeps each line it accepts.
class FlakyCollector {
public:
    explicit FlakyCollector(int outage_)
        : outage(outage_), server([this](const LoopbackRequest& r) { return Take(r); }) {}
    std::vector<nlohmann::ordered_json> Lines() const {
        // The server's callback fills `lines` while the test may read them, so both sides take the
        // lock and the reader gets a copy.
        std::lock_guard<std::mutex> guard(mutex);
        return lines;
    }
    std::string Url() const { return server.Url("/events"); }

private:
    LoopbackResponse Take(const LoopbackRequest& request) {
        std::lock_guard<std::mutex> guard(mutex);
        // The count is tested before it is lowered: with an outage of 2 the first two posts see 2
        // and 1 and get 503, and the third sees 0 and is accepted. A refused post stores nothing,
        // so sending it again leaves no duplicate lines.
        if (outage-- > 0) {
            return {503, "", {}};
        }
        std::istringstream in(request.body);
        for (std::string line; std::getline(in, line);) {
            lines.push_back(nlohmann::ordered_json::parse(line));
        }
        return {200, "", {}};
    }

    mutable std::mutex mutex;
    int outage;
    std::vector<nlohmann::ordered_json> lines;
    // Declared last so that it starts after the members its callback uses are built, and is
    // destroyed before them.
    LoopbackHttpServer server;
};

TEST(LocalAnalyticsService, HeldEventsReachTheCollectorInOrderWithTypedParametersThroughAnOutage) {
    testing::TestPlatform platform;
    testing::GameRun run;
    FlakyCollector collector(2);
    engine::net::SpoolOptions options;
    options.file = platform.dir.Path() / "analytics" / LocalAnalyticsService::FileName;
    options.collectorUrl = collector.Url();
    options.batchRecords = 2;
    // Short waits let both refusals pass well within the three seconds given to Flush.
    options.retryInitial = 5ms;
    options.retryMax = 20ms;

    AnalyticManager::LogPlaySong("Week2", MODE_PLAY::STORY_MODE, Difficult::EASY);
    // Each value probes one conversion: a quote that needs escaping, 2^40 which does not fit in 32
    // bits, a fraction, and a whole double that must not turn into an integer.
    AnalyticManager::LogEvent(
        "Mixed", {{"Text", "a\"b"}, {"Count", std::int64_t{1} << 40}, {"Ratio", 0.25}, {"Whole", 4.0}});
    AnalyticManager::SetCloudUserProperties("UseGun", "true");
    Singleton<AnalyticManager>::Instance()->OnCloudReady(std::make_unique<LocalAnalyticsService>(options));
    AnalyticManager::LogEvent("LoseEndless");

    // The cast holds because OnCloudReady was given a LocalAnalyticsService just above.
    auto* service = static_cast<LocalAnalyticsService*>(Singleton<AnalyticManager>::Instance()->Service());
    ASSERT_TRUE(service->Flush(3s));
    const std::vector<nlohmann::ordered_json> lines = collector.Lines();
    ASSERT_EQ(lines.size(), 4u);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // The counter starts at 0 and covers events and properties alike, so it matches the
        // position of each line.
        EXPECT_EQ(lines[i]["n"], i);
        EXPECT_EQ(lines[i]["run"], lines[0]["run"]);
        // The test does not advance the clock, so the four records share one time.
        EXPECT_EQ(lines[i]["time"], "2026-06-15T12:00:00.000Z");
    }
    EXPECT_EQ(lines[0]["name"], "PlaySong");
    // Comparing the dumped text checks the order of the parameters as well as their values.
    EXPECT_EQ(lines[0]["params"].dump(), R"({"Song":"Week2","Mode":"STORY_MODE","Difficult":"EASY"})");
    EXPECT_EQ(lines[1]["params"]["Text"], "a\"b");
    EXPECT_TRUE(lines[1]["params"]["Count"].is_number_integer());
    EXPECT_EQ(lines[1]["params"]["Count"], std::int64_t{1} << 40);
    EXPECT_TRUE(lines[1]["params"]["Ratio"].is_number_float());
    EXPECT_TRUE(lines[1]["params"]["Whole"].is_number_float()) << "a double stays a double";
    EXPECT_EQ(lines[2]["kind"], "user_property");
    EXPECT_EQ(lines[2]["value"], "true");
    EXPECT_EQ(lines[3]["name"], "LoseEndless");
    EXPECT_TRUE(lines[3]["params"].empty());

    // The outage was logged once, on the frame thread, and the recovery too.
    engine::LogCapture log;
    // A step of the world runs the manager's Update, which polls the service. The messages are
    // logged only then, so the capture has to exist before it.
    run.world->Step(1.0 / 60);
    EXPECT_TRUE(log.Contains("collector not reachable (status 503)"));
    EXPECT_TRUE(log.Contains("reachable again"));
    // Everything also stays in the data folder, one line a record.
    std::ifstream file(options.file);
    // Counts line ends, so a repeated post that wrote its records to the file again would show up
    // here.
    EXPECT_EQ(std::count(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>(), '\n'), 4);
}

} // namespace
} // namespace game
