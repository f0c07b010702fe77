// lanefire_bench: `lanefire --bench` built with a counting operator new (CountingNew.cpp), so the
// allocation and heap figures are measured too. Takes lanefire's options; `--bench` is implied.
//   lanefire_bench --data-dir DIR [--assets DIR]           every figure, one JSON line each
//   lanefire_bench --startup-only [--headless] --data-dir DIR   start-up to the main screen only
//                                                            (without --headless: a real window)
//   lanefire_bench --match-only --data-dir DIR              the match figures only
//   lanefire_bench --window-only --data-dir DIR             the window's clock figures only (a real
//                                                            window and sound device, e.g. Xvfb + dummy)
#include "app/BenchFigures.h"
#include "app/ClockBench.h"
#include "app/InputBench.h"

#include "engine/app/CommandLine.h"
#include "engine/platform/Platform.h"

#include <iostream>
#include <string_view>
#include <vector>

int main(int argc, char** argv) {
    std::vector<std::string_view> args(argv + 1, argv + argc);
    bool startupOnly = false;
    bool matchOnly = false;
    bool windowOnly = false;
    std::erase_if(args, [&](std::string_view a) { return a == "--startup-only" && (startupOnly = true); });
    std::erase_if(args, [&](std::string_view a) { return a == "--match-only" && (matchOnly = true); });
    std::erase_if(args, [&](std::string_view a) { return a == "--window-only" && (windowOnly = true); });
    const engine::CommandLineResult parsed = engine::ParseCommandLine(args);
    if (!parsed.options) {
        std::cerr << "lanefire_bench: " << parsed.error << '\n';
        return 2;
    }
    engine::LaunchOptions options = *parsed.options;
    if (options.assetsDir.empty()) {
        options.assetsDir =
            engine::DefaultAssetsDir(engine::ExecutablePath(argc > 0 ? argv[0] : "lanefire_bench"));
    }
    if (options.dataDir.empty()) {
        std::cerr << "lanefire_bench: give --data-dir (a fresh folder on the disk to measure)\n";
        return 2;
    }
    std::error_code ec;
    std::filesystem::create_directories(options.dataDir, ec);
    if (startupOnly) {
        const nlohmann::ordered_json figure = lanefire::MeasureStartup(options);
        std::cout << figure.dump() << std::endl;
        return figure.contains("error") ? 1 : 0;
    }
    if (matchOnly) {
        bool failed = false;
        for (const nlohmann::ordered_json& figure : lanefire::MeasureMatch(options)) {
            std::cout << figure.dump() << std::endl;
            failed = failed || figure.contains("error");
        }
        return failed ? 1 : 0;
    }
    if (windowOnly) {
        const std::string figures =
            lanefire::MeasureWindowClockApart(options) + lanefire::MeasureWindowInputApart(options);
        std::cout << figures << std::flush;
        return figures.find("\"error\"") != std::string::npos ? 1 : 0;
    }
    return lanefire::RunGameBench(std::cout, options);
}
