#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace engine {

/// How the program was asked to run. Empty paths mean "use the default".
struct LaunchOptions {
    bool headless = false;           ///< no window, no audio device, 60 frames per game second
    bool bench = false;              ///< print performance figures as JSON lines and exit
    bool help = false;               ///< print the usage text and exit 0
    std::filesystem::path dataDir;   ///< player data (default: the platform's per-user folder)
    std::filesystem::path assetsDir; ///< content (default: see DefaultAssetsDir)
    std::filesystem::path script;    ///< automation script to run
    std::optional<bool> network;     ///< forces reachability on or off when set
    /// Headless: draw every frame (`--draw always`) instead of only the frames whose pixels are
    /// read (a screenshot). A window always draws every frame.
    bool drawAlways = false;
    /// Seeds the game's random draws when set, so a run repeats them.
    std::optional<std::uint64_t> seed;
    /// A window: the display's refresh rate in frames a second, for a display that does not say
    /// it (a virtual X server reports 0) or says it wrongly; unset, the display's own is used.
    std::optional<int> refreshHz;
};

/// The outcome of parsing: options, or the reason they were refused.
struct CommandLineResult {
    std::optional<LaunchOptions> options;
    std::string error; ///< set when `options` is empty, e.g. "unknown option --foo"
};

/// Parses the arguments after the program name. Unknown flags, missing values and bad values are
/// refused with a reason; the caller prints it with UsageText() and exits with code 2.
CommandLineResult ParseCommandLine(std::span<const std::string_view> args);

/// The usage text, naming `program` as the command.
std::string UsageText(std::string_view program);

/// Where content is read from when --assets is not given: `<exe dir>/assets` if present, else the
/// nearest `assets` folder in the executable's ancestors (a build tree or an install prefix, up to
/// four levels up), else `./assets`.
std::filesystem::path DefaultAssetsDir(const std::filesystem::path& executable);

/// The running executable's path (/proc/self/exe), or `argv0` when that cannot be read.
std::filesystem::path ExecutablePath(std::string_view argv0);

} // namespace engine
