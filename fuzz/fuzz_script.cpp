// Fuzz target: an automation script (--script), parsed with the game's commands registered,
// as lanefire reads it before running anything.
#include "fuzz/QuietLog.h"

#include "engine/app/Application.h"
#include "engine/app/ScriptRunner.h"
#include "engine/base/Assert.h"
#include "game/startup/GameAutomation.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace {

struct Harness {
    std::unique_ptr<engine::Application> app;
    std::unique_ptr<engine::ScriptRunner> runner;
};

Harness& Get() {
    static Harness harness = [] {
        engine::LaunchOptions options;
        options.headless = true;
        options.dataDir = std::filesystem::temp_directory_path() / "lanefire-fuzz-script";
        Harness h;
        h.app = engine::Application::CreateHeadless(options);
        h.runner = std::make_unique<engine::ScriptRunner>(*h.app);
        game::RegisterAutomation(*h.runner);
        return h;
    }();
    return harness;
}

// The argument kinds of the built-in commands that take numbers: what the parser let through
// must read back as the kind promises, since handlers use the values unchecked.
void CheckNumbers(const engine::ScriptCommand& c) {
    auto has = [&](std::size_t i) { return c.args.size() > i; };
    if (c.name == "frames" && has(0)) {
        ENGINE_ASSERT(c.Integer(0) >= 0, "frames took a negative count");
    } else if ((c.name == "wait" || c.name == "time-passes") && has(0)) {
        ENGINE_ASSERT(std::isfinite(c.Number(0)) && c.Number(0) >= 0, c.name + " took a bad duration");
    } else if (c.name == "tap" || c.name == "press" || c.name == "move" || c.name == "device-clock-shift") {
        for (std::size_t i = 0; i < c.args.size(); ++i) {
            ENGINE_ASSERT(std::isfinite(c.Number(i)), c.name + " took a number that is not finite");
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::QuietLog();
    Get();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string error;
    engine::ScriptRunner& runner = *Get().runner;
    if (!runner.LoadText(text, "fuzz.txt", error)) {
        ENGINE_ASSERT(!error.empty() && runner.Commands().empty(),
                      "a refused script must say why and keep nothing");
        return 0;
    }
    for (const engine::ScriptCommand& command : runner.Commands()) {
        ENGINE_ASSERT(!command.name.empty() && command.line >= 1, "a parsed command has no name or line");
        CheckNumbers(command);
    }
    return 0;
}
