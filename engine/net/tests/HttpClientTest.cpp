/*
 * Runs PerformHttp against a loopback server and a temporary file. The tests cover a full HTTP
 * exchange checked from both ends, a file address read through the same call, and addresses that
 * must come back as errors inside the response.
 */
#include "engine/net/HttpClient.h"
#include "engine/net/tests/LoopbackHttpServer.h"
#include "engine/platform/tests/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>

namespace engine::net {
namespace {

using testing::LoopbackHttpServer;
using testing::LoopbackRequest;
using testing::LoopbackResponse;

TEST(HttpClient, PostsBodyAndHeadersAndReadsStatusBodyAndRetryAfter) {
    LoopbackHttpServer server([](const LoopbackRequest& r) {
        return LoopbackResponse{503, "busy:" + r.body, {"Retry-After: 7"}};
    });
    HttpRequest request;
    request.url = server.Url("/collect");
    request.method = "POST";
    request.body = "one\ntwo\n";
    request.headers = {"X-Key: k"};
    const HttpResponse response = PerformHttp(request);
    EXPECT_EQ(response.status, 503);
    EXPECT_EQ(response.body, "busy:one\ntwo\n");
    EXPECT_EQ(response.retryAfterSeconds, 7);
    EXPECT_FALSE(response.Ok());
    ASSERT_EQ(server.Requests().size(), 1u);
    // Requests() returns a copy of the list, so the element is copied as well; a reference to it
    // would dangle after this statement.
    const LoopbackRequest seen = server.Requests().front();
    EXPECT_EQ(seen.method, "POST");
    EXPECT_EQ(seen.path, "/collect");
    EXPECT_NE(std::find(seen.headers.begin(), seen.headers.end(), "X-Key: k"), seen.headers.end());
}

TEST(HttpClient, ReadsFileAddressesAsOk) {
    engine::testing::TempDir dir;
    // The temporary stream is destroyed at the end of the statement, which flushes and closes the
    // file before the request reads it.
    std::ofstream(dir.Path() / "doc.json") << R"({"a":1})";
    HttpRequest request;
    request.url = "file://" + (dir.Path() / "doc.json").string();
    const HttpResponse response = PerformHttp(request);
    EXPECT_TRUE(response.Ok()) << response.error;
    EXPECT_EQ(response.body, R"({"a":1})");
}

TEST(HttpClient, ReportsUnreachableMissingAndRefusedAddressesAsErrors) {
    std::uint16_t closedPort = 0;
    {
        // Leaving this block destroys the server and closes its socket, which leaves a port number
        // that was valid a moment ago.
        LoopbackHttpServer server([](const LoopbackRequest&) { return LoopbackResponse{}; });
        closedPort = server.Port();
    }
    engine::testing::TempDir dir;
    const std::string cases[] = {
        "http://127.0.0.1:" + std::to_string(closedPort) + "/x", // nothing listens any more
        "file://" + (dir.Path() / "missing.json").string(),
        "ftp://127.0.0.1/x", // not a scheme the game may use
        "",
    };
    for (const std::string& url : cases) {
        HttpRequest request;
        request.url = url;
        request.timeout = std::chrono::milliseconds(1000);
        const HttpResponse response = PerformHttp(request);
        EXPECT_FALSE(response.Ok()) << url;
        EXPECT_FALSE(response.error.empty()) << url;
        // Status 0 tells a request that got no HTTP answer from one like the 503 above, which has
        // a status and yet is not Ok.
        EXPECT_EQ(response.status, 0) << url;
    }
}

} // namespace
} // namespace engine::net
