/*
 * Turns the program's arguments into launch options or a reason for refusing them, and finds where
 * the executable and its content live. Parsing stops at the first bad argument and hands back no
 * options, so a caller never gets a half-filled set. The usage text lists the flags by hand, so a
 * new flag needs an edit both there and in the parser. The path functions can be chained:
 * ExecutablePath gives the path from whose folder DefaultAssetsDir starts searching.
 */
#include "engine/app/CommandLine.h"

#include <fmt/format.h>

#include <charconv>
#include <limits>
#include <system_error>

namespace engine {

// Reads left to right into one set of options, so a repeated flag overwrites the earlier one:
// `--seed 1 --seed 2` leaves 2. `--help` does not end the parse, so a bad argument after it is
// still refused.
CommandLineResult ParseCommandLine(std::span<const std::string_view> args) {
    LaunchOptions options;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string_view arg = args[i];
        // Flags that take a value read it from the next argument; a following flag is not a value.
        auto value = [&](std::string_view& out) {
            // Only a double dash marks a flag here: `--script --bench` reports a missing value,
            // while `--seed -5` passes on and is refused by the number check.
            if (i + 1 >= args.size() || args[i + 1].starts_with("--")) {
                return false;
            }
            // Moves the loop's own index, so the value is not read again as an option on the next
            // round.
            out = args[++i];
            return true;
        };
        std::string_view v;
        if (arg == "--headless") {
            options.headless = true;
        } else if (arg == "--bench") {
            options.bench = true;
        } else if (arg == "--help" || arg == "-h") {
            options.help = true;
        } else if (arg == "--data-dir" || arg == "--assets" || arg == "--script" || arg == "--network" ||
                   arg == "--draw") {
            // An empty argument gets through the lambda but is refused here, because an empty path
            // in LaunchOptions means "use the default" and `--assets ""` would be silently
            // ignored.
            if (!value(v) || v.empty()) {
                return {std::nullopt, fmt::format("{} needs a value", arg)};
            }
            if (arg == "--data-dir") {
                options.dataDir = v;
            } else if (arg == "--assets") {
                options.assetsDir = v;
            } else if (arg == "--script") {
                options.script = v;
            } else if (arg == "--draw") {
                if (v != "always" && v != "on-demand") {
                    return {std::nullopt, fmt::format("--draw takes always or on-demand, not '{}'", v)};
                }
                options.drawAlways = v == "always";
            } else if (v == "on" || v == "off") {
                // Only `--network` can get here: the outer condition lets five names in and the
                // branches above take the other four.
                options.network = v == "on";
            } else {
                return {std::nullopt, fmt::format("--network takes on or off, not '{}'", v)};
            }
        } else if (arg == "--seed") {
            if (!value(v)) {
                return {std::nullopt, "--seed needs a value"};
            }
            std::uint64_t seed = 0;
            const char* end = v.data() + v.size();
            auto [ptr, error] = std::from_chars(v.data(), end, seed);
            // from_chars stops at the first character it cannot use, so "12x" parses as 12 and
            // only `ptr != end` refuses it. A number too large for 64 bits is caught by `error`.
            if (v.empty() || error != std::errc() || ptr != end) {
                return {std::nullopt, fmt::format("--seed takes a whole number from 0 to {}, not '{}'",
                                                  std::numeric_limits<std::uint64_t>::max(), v)};
            }
            options.seed = seed;
        } else if (arg == "--refresh") {
            if (!value(v)) {
                return {std::nullopt, "--refresh needs a value"};
            }
            int hz = 0;
            const char* end = v.data() + v.size();
            auto [ptr, error] = std::from_chars(v.data(), end, hz);
            // The range is tested last, on a value known to have parsed; 24 and 500 themselves are
            // accepted. "59.94" stops at the dot and is refused, as the rate is a whole number.
            if (v.empty() || error != std::errc() || ptr != end || hz < 24 || hz > 500) {
                return {std::nullopt, fmt::format("--refresh takes a whole number of frames a second from 24 "
                                                  "to 500, not '{}'",
                                                  v)};
            }
            options.refreshHz = hz;
        } else {
            return {std::nullopt, fmt::format("unknown option '{}'", arg)};
        }
    }
    return {options, {}};
}

// The text is a format string with one placeholder for `program`, so a literal brace added to it
// must be doubled.
std::string UsageText(std::string_view program) {
    return fmt::format(
        "usage: {} [--headless] [--data-dir DIR] [--assets DIR] [--script FILE] [--bench] [--network "
        "on|off] [--seed N]\n"
        "       [--draw always|on-demand] [--refresh HZ]\n"
        "  --headless        no window or audio device; 60 frames per game second, as fast as possible\n"
        "                    (without --script: runs 600 frames and exits)\n"
        "  --data-dir DIR    where the player's data lives (default: the per-user data folder)\n"
        "  --assets DIR      where content is read from (default: the assets folder beside the program)\n"
        "  --script FILE     runs an automation script (see app/README.md)\n"
        "  --bench           prints performance figures as JSON lines and exits\n"
        "  --network on|off  forces the network to be seen as reachable or not\n"
        "  --draw always     headless: draws every frame (default on-demand: only the frames a\n"
        "                    screenshot reads; the game runs the same either way)\n"
        "  --seed N          repeats the game's random draws from seed N (headless runs use a fixed\n"
        "                    seed without it, a window run the system's entropy)\n"
        "  --refresh HZ      a window: the display's refresh rate, when the display does not report\n"
        "                    it (default: the rate the display reports, 60 if none)\n",
        program);
}

// Level 0 is the executable's own folder, then come up to four ancestors. For /a/b/c/bin/game the
// last folder tried is /assets, and the first match wins.
std::filesystem::path DefaultAssetsDir(const std::filesystem::path& executable) {
    std::error_code ec;
    std::filesystem::path dir = executable.parent_path();
    for (int level = 0; level <= 4 && !dir.empty(); ++level) {
        // With an error code, a missing or unreadable folder counts as false instead of throwing,
        // and the search goes on upwards.
        if (std::filesystem::is_directory(dir / "assets", ec)) {
            return dir / "assets";
        }
        // The root is its own parent, so without this the remaining levels would test it again. A
        // relative path ends the loop by becoming empty instead.
        if (dir == dir.parent_path()) {
            break;
        }
        dir = dir.parent_path();
    }
    return "assets";
}

std::filesystem::path ExecutablePath(std::string_view argv0) {
    std::error_code ec;
    auto path = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) {
        // Resolved against the working directory, not PATH. If that fails too, the result is an
        // empty path, for which DefaultAssetsDir goes straight to "assets".
        return std::filesystem::absolute(argv0, ec);
    }
    return path;
}

} // namespace engine
