/*
 * Pins down how launch arguments become options and how a bad line is refused. Parsing yields
 * either a filled set of options or an error text, and a table of lines checks which of the two
 * comes back. The remaining tests look at the values themselves, at what stays unset when a flag
 * is absent, and at the search for the assets folder, which runs against real folders under the
 * temp directory.
 */
#include "engine/app/CommandLine.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <vector>

using namespace engine;

namespace {

struct Case {
    std::vector<std::string_view> args;
    const char* error; // fragment of the refusal; null when the line is accepted
};

// The vector parameter lets tests pass a braced list of flags. The views point at string literals,
// so they stay valid after the call.
CommandLineResult Parse(const std::vector<std::string_view>& args) {
    return ParseCommandLine(args);
}

} // namespace

TEST(CommandLine, RefusesUnknownFlagsAndMissingOrBadValues) {
    // A value that is itself a flag counts as missing, and so does an empty one.
    // 18446744073709551616 is 2^64, one more than 64 bits hold, and is refused instead of wrapping
    // to 0.
    const Case cases[] = {
        {{}, nullptr},
        {{"--headless", "--script", "s.txt"}, nullptr},
        {{"--bench", "--network", "off", "--data-dir", "/d", "--assets", "/a"}, nullptr},
        {{"--fullscreen"}, "unknown option '--fullscreen'"},
        {{"headless"}, "unknown option 'headless'"},
        {{"--script"}, "--script needs a value"},
        {{"--data-dir", "--headless"}, "--data-dir needs a value"},
        {{"--assets", ""}, "--assets needs a value"},
        {{"--network", "maybe"}, "--network takes on or off"},
        {{"--network"}, "--network needs a value"},
        {{"--draw", "sometimes"}, "--draw takes always or on-demand"},
        {{"--draw"}, "--draw needs a value"},
        {{"--seed", "7"}, nullptr},
        {{"--seed"}, "--seed needs a value"},
        {{"--seed", "-1"}, "--seed takes a whole number"},
        {{"--seed", "12x"}, "--seed takes a whole number"},
        {{"--seed", "18446744073709551616"}, "--seed takes a whole number"},
        {{"--refresh", "120"}, nullptr},
        {{"--refresh"}, "--refresh needs a value"},
        {{"--refresh", "0"}, "--refresh takes a whole number of frames a second"},
        {{"--refresh", "120.5"}, "--refresh takes a whole number of frames a second"},
        {{"--refresh", "9999"}, "--refresh takes a whole number of frames a second"},
    };
    for (const Case& c : cases) {
        const CommandLineResult result = Parse(c.args);
        const std::string line = c.args.empty() ? "(none)" : std::string(c.args.front());
        if (c.error) {
            EXPECT_FALSE(result.options) << line;
            EXPECT_NE(result.error.find(c.error), std::string::npos) << line << " gave: " << result.error;
        } else {
            EXPECT_TRUE(result.options) << line << " gave: " << result.error;
        }
    }
}

TEST(CommandLine, FillsEveryOption) {
    const auto result = Parse({"--headless", "--data-dir", "/tmp/d", "--assets", "content", "--script",
                               "run.txt", "--bench", "--network", "on", "--draw", "always"});
    // Stops here on a refusal, because the next line dereferences the optional.
    ASSERT_TRUE(result.options);
    const LaunchOptions& o = *result.options;
    EXPECT_TRUE(o.headless);
    EXPECT_TRUE(o.bench);
    EXPECT_EQ(o.dataDir, "/tmp/d");
    EXPECT_EQ(o.assetsDir, "content");
    EXPECT_EQ(o.script, "run.txt");
    // Comparing the optional with true fails when it is unset as well as when it is off.
    EXPECT_EQ(o.network, true);
    EXPECT_TRUE(o.drawAlways);
    EXPECT_FALSE(Parse({"--draw", "on-demand"}).options->drawAlways);
    EXPECT_FALSE(Parse({}).options->drawAlways);
    EXPECT_EQ(Parse({"--network", "off"}).options->network, false);
    // With no flag the setting stays unset, which a caller can tell from an explicit off.
    EXPECT_FALSE(Parse({}).options->network.has_value());
}

TEST(CommandLine, SeedKeepsItsWholeRange) {
    EXPECT_FALSE(Parse({}).options->seed.has_value());
    EXPECT_FALSE(Parse({}).options->refreshHz.has_value());
    EXPECT_EQ(Parse({"--refresh", "144"}).options->refreshHz, 144);
    EXPECT_EQ(Parse({"--seed", "0"}).options->seed, 0u);
    EXPECT_EQ(Parse({"--seed", "18446744073709551615"}).options->seed, 18446744073709551615u);
}

TEST(CommandLine, DefaultAssetsAreTheNearestAssetsFolderAboveTheExecutable) {
    namespace fs = std::filesystem;
    const fs::path root = fs::temp_directory_path() / ("lanefire-cli-" + std::to_string(::getpid()));
    fs::remove_all(root);
    fs::create_directories(root / "assets");
    fs::create_directories(root / "build" / "dev" / "app");
    const fs::path exe = root / "build" / "dev" / "app" / "lanefire";
    // The search climbs from the executable's folder through app, dev and build, none of which
    // holds an assets folder yet, and stops at root.
    EXPECT_EQ(DefaultAssetsDir(exe), root / "assets");

    fs::create_directories(root / "build" / "dev" / "app" / "assets"); // a packaged copy wins
    EXPECT_EQ(DefaultAssetsDir(exe), root / "build" / "dev" / "app" / "assets");
    fs::remove_all(root);
}
