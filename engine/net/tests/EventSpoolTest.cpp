/*
 * Tests the spool against real files in a temporary directory and an HTTP server on the loopback
 * address. Most tests enqueue numbered records, wait in Flush and then compare the file, the
 * counters or what the collector accepted. How records fall into rounds and batches depends on
 * timing, so the checks are on totals and order unless a test flushes after each record.
 */
#include "engine/net/EventSpool.h"
#include "engine/net/tests/LoopbackHttpServer.h"
#include "engine/platform/tests/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace engine::net {
namespace {

using namespace std::chrono_literals;
using testing::LoopbackHttpServer;
using testing::LoopbackRequest;
using testing::LoopbackResponse;

std::vector<std::string> SplitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

// A file that cannot be opened reads as an empty string.
std::string ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The range excludes `to`. A one-digit record has 7 characters, so it takes 8 bytes in the file;
// the size limits in the tests below build on that.
std::vector<std::string> Numbered(int from, int to) {
    std::vector<std::string> records;
    for (int i = from; i < to; ++i) {
        records.push_back("{\"n\":" + std::to_string(i) + "}");
    }
    return records;
}

// A collector that fails the first `failures` posts with `failStatus` and then accepts, keeping
// what it accepted in order.
class Collector {
public:
    explicit Collector(int failures_ = 0, int failStatus_ = 503, std::uint16_t port = 0)
        : failures(failures_), failStatus(failStatus_),
          server([this](const LoopbackRequest& r) { return Take(r); }, port) {}

    std::vector<std::string> Accepted() const {
        // The server's thread changes the list in Take, so the test gets a copy made under the
        // lock.
        std::lock_guard<std::mutex> guard(mutex);
        return accepted;
    }
    int Posts() const { return static_cast<int>(server.Requests().size()); }
    std::string Url() const { return server.Url("/collect"); }

private:
    LoopbackResponse Take(const LoopbackRequest& request) {
        std::lock_guard<std::mutex> guard(mutex);
        // A failed post keeps none of its lines, so a batch that is sent again does not show up
        // twice in the accepted list.
        if (failures > 0) {
            --failures;
            return {failStatus, "", {}};
        }
        for (std::string& line : SplitLines(request.body)) {
            accepted.push_back(std::move(line));
        }
        return {200, "", {}};
    }

    mutable std::mutex mutex;
    int failures;
    int failStatus;
    std::vector<std::string> accepted;
    LoopbackHttpServer server; // last: its thread calls Take
};

SpoolOptions FastOptions(const std::filesystem::path& file, std::string url) {
    SpoolOptions options;
    options.file = file;
    options.collectorUrl = std::move(url);
    // Small batches make a few records need several posts. The retry waits run 5, 10, 20, 40, 40
    // ms, so even five failures add only about 115 ms to a test.
    options.batchRecords = 4;
    options.retryInitial = 5ms;
    options.retryMax = 40ms;
    options.requestTimeout = 1000ms;
    return options;
}

TEST(EventSpool, WithoutCollectorAppendsEachRecordAsOneLine) {
    engine::testing::TempDir dir;
    // The "spool" directory does not exist yet, so the spool has to create it.
    const auto file = dir.Path() / "spool" / "events.jsonl";
    {
        EventSpool spool(FastOptions(file, ""));
        spool.Enqueue("first");
        spool.Enqueue("second\nline");
        EXPECT_TRUE(spool.Flush(2s));
        EXPECT_EQ(spool.Stats().written, 2u);
    }
    EXPECT_EQ(ReadFile(file), "first\nsecond line\n");
}

TEST(EventSpool, LocalFileMovesAsideWhenFull) {
    engine::testing::TempDir dir;
    const auto file = dir.Path() / "events.jsonl";
    SpoolOptions options = FastOptions(file, "");
    // The file holds 8, then 16 bytes and stays; the third line makes 24, which is over 20, so
    // records 0 to 2 move aside and 3 and 4 start a new file.
    options.maxFileBytes = 20;
    EventSpool spool(options);
    for (const std::string& r : Numbered(0, 5)) { // 8 bytes a line
        spool.Enqueue(r);
        // Flushing each time gives every record its own round. The size is checked once a round,
        // so several records appended together would move the split.
        ASSERT_TRUE(spool.Flush(2s));
    }
    EXPECT_EQ(ReadFile(file.string() + ".1"), "{\"n\":0}\n{\"n\":1}\n{\"n\":2}\n");
    EXPECT_EQ(ReadFile(file), "{\"n\":3}\n{\"n\":4}\n");
}

// The collector fails for a while in different ways; every record arrives once, in order.
struct OutageCase {
    // Becomes part of the test's name, so it may hold only characters that GoogleTest accepts
    // there.
    const char* name;
    int failures;
    int status;
};

class EventSpoolOutage : public ::testing::TestWithParam<OutageCase> {};

TEST_P(EventSpoolOutage, DeliversEverythingInOrderAfterTheCollectorRecovers) {
    engine::testing::TempDir dir;
    Collector collector(GetParam().failures, GetParam().status);
    EventSpool spool(FastOptions(dir.Path() / "events.jsonl", collector.Url()));
    const std::vector<std::string> records = Numbered(0, 23);
    for (const std::string& r : records) {
        // With at most four records a post, 23 records need at least six accepted posts, so order
        // is checked across batches.
        spool.Enqueue(r);
    }
    ASSERT_TRUE(spool.Flush(3s));
    EXPECT_EQ(collector.Accepted(), records);
    EXPECT_EQ(spool.Stats().delivered, records.size());
    // Each failed post counts once, and the batch it carried is sent again until it is accepted.
    EXPECT_EQ(spool.Stats().failedPosts, static_cast<std::uint64_t>(GetParam().failures));
    if (GetParam().failures > 0) {
        std::vector<std::string> texts;
        for (auto& [level, text] : spool.TakeMessages()) {
            texts.push_back(text);
        }
        ASSERT_EQ(texts.size(), 2u); // one line when it fails, one when it recovers
        EXPECT_NE(texts[0].find("collector not reachable (status"), std::string::npos) << texts[0];
        EXPECT_NE(texts[1].find("reachable again"), std::string::npos) << texts[1];
    }
}

// 429 and 408 are here because they are retried although they are 4xx statuses. "Timeout" is a 408
// answer from the collector, not a transfer that runs out of time.
INSTANTIATE_TEST_SUITE_P(Outages, EventSpoolOutage,
                         ::testing::Values(OutageCase{"Up", 0, 200}, OutageCase{"Unavailable", 5, 503},
                                           OutageCase{"Throttled", 2, 429}, OutageCase{"Timeout", 3, 408}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(EventSpool, RecordsRefusedByTheCollectorAreDroppedNotRetried) {
    engine::testing::TempDir dir;
    Collector collector(1, 400);
    EventSpool spool(FastOptions(dir.Path() / "events.jsonl", collector.Url()));
    for (const std::string& r : Numbered(0, 6)) {
        spool.Enqueue(r);
    }
    ASSERT_TRUE(spool.Flush(3s));
    const SpoolStats stats = spool.Stats();
    // The refused first post may hold one to four records, depending on how many were written by
    // then, so only the sum is fixed.
    EXPECT_EQ(stats.delivered + stats.dropped, 6u);
    EXPECT_GE(stats.dropped, 1u);
    // The division rounds up to batches of four: with 4 records refused and 2 delivered it expects
    // 1 + 5 / 4 = 2 posts.
    EXPECT_EQ(collector.Posts(), 1 + static_cast<int>((stats.delivered + 3) / 4));
}

TEST(EventSpool, ClosedCollectorKeepsRecordsForTheNextSpool) {
    engine::testing::TempDir dir;
    const auto file = dir.Path() / "events.jsonl";
    std::uint16_t port = 0;
    std::string url;
    {
        // Started only to obtain a port; after this block the server is gone, so connections to
        // its address fail.
        LoopbackHttpServer closed([](const LoopbackRequest&) { return LoopbackResponse{}; });
        port = closed.Port();
        url = closed.Url("/collect");
    }
    {
        EventSpool spool(FastOptions(file, url));
        for (const std::string& r : Numbered(0, 9)) {
            spool.Enqueue(r);
        }
        EXPECT_FALSE(spool.Flush(100ms));
        EXPECT_EQ(spool.Stats().written, 9u);
        EXPECT_EQ(spool.Stats().delivered, 0u);
        // Waits of 5, 10 and 20 ms leave room for several attempts within the 100 ms of the Flush.
        EXPECT_GE(spool.Stats().failedPosts, 2u); // it kept trying
    }
    // Next run: the collector is back on the same address; the old records go first.
    Collector collector(0, 200, port);
    // No batch was delivered, so the stored offset never moved and this spool begins with record
    // 0.
    EventSpool spool(FastOptions(file, url));
    for (const std::string& r : Numbered(9, 12)) {
        spool.Enqueue(r);
    }
    ASSERT_TRUE(spool.Flush(3s));
    EXPECT_EQ(collector.Accepted(), Numbered(0, 12));
}

TEST(EventSpool, PartlyDeliveredFileResumesAfterTheDeliveredPart) {
    engine::testing::TempDir dir;
    const auto file = dir.Path() / "events.jsonl";
    Collector collector;
    {
        EventSpool spool(FastOptions(file, collector.Url()));
        for (const std::string& r : Numbered(0, 5)) {
            spool.Enqueue(r);
        }
        ASSERT_TRUE(spool.Flush(3s));
    }
    // A crash in the middle of a write left half a line; the next spool cuts it off.
    std::ofstream(file, std::ios::app) << "{\"n\":9";
    // The five delivered lines take 40 bytes and the torn one adds 6. The cut back to 40 happens
    // before the stored offset is checked, so 40 still fits and nothing is sent again.
    EventSpool spool(FastOptions(file, collector.Url()));
    spool.Enqueue("{\"n\":5}");
    ASSERT_TRUE(spool.Flush(3s));
    EXPECT_EQ(collector.Accepted(), Numbered(0, 6));
    auto messages = spool.TakeMessages();
    ASSERT_FALSE(messages.empty());
    // The cut is reported while the file is opened, before the first round, so its message comes
    // first.
    EXPECT_NE(messages.front().second.find("unfinished last line"), std::string::npos);
}

TEST(EventSpool, EmptiesAFullyDeliveredFileOnceLargeEnough) {
    engine::testing::TempDir dir;
    const auto file = dir.Path() / "events.jsonl";
    Collector collector;
    SpoolOptions options = FastOptions(file, collector.Url());
    // Three lines (24 bytes) stay in the file, while four (32 bytes) are enough to empty it once
    // all are delivered.
    options.compactBytes = 30;
    EventSpool spool(options);
    for (const std::string& r : Numbered(0, 8)) {
        spool.Enqueue(r);
    }
    ASSERT_TRUE(spool.Flush(3s));
    EXPECT_EQ(collector.Accepted(), Numbered(0, 8));
    EXPECT_LT(std::filesystem::file_size(file), 30u);
    // With everything delivered the offset equals the file size, whether the last round emptied
    // the file or left a few lines in it.
    EXPECT_EQ(std::stoull(ReadFile(file.string() + ".sent")), std::filesystem::file_size(file));
}

} // namespace
} // namespace engine::net
