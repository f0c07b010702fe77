#pragma once

#include "engine/app/ScriptCommand.h"
#include "engine/base/Math.h"

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Application;
class GameObject;

/// The outcome of a whole script.
struct ScriptResult {
    int exitCode = 0;  ///< 0 when every command ran (or the script quit); 1 when one failed
    std::string error; ///< "<file>:<line>: why" for the failing command
};

/// Runs an automation script against an Application: commands run between frames, and the
/// commands that take time run frames themselves. The script is read whole first, so a bad line
/// stops it before anything runs. See app/README.md for the language.
///
/// The game and the backend add or replace commands (`start`, `autoplay`, `screenshot`, `click`'s
/// resolver) before the script is loaded; until they do, those fail with "... is not available yet".
class ScriptRunner {
public:
    /// Where `click` presses on a found object (design-space pixels), or nullopt with `why` set when
    /// it is hidden or not interactable.
    using ClickResolver = std::function<std::optional<Vector2>(GameObject&, std::string& why)>;
    /// Adds fields to a dump (e.g. `screen`, `match`); runs after the runner's own fields.
    using DumpProvider = std::function<void(nlohmann::json&)>;

    explicit ScriptRunner(Application& app);
    ~ScriptRunner();
    ScriptRunner(const ScriptRunner&) = delete;
    ScriptRunner& operator=(const ScriptRunner&) = delete;

    /// Adds `name`, or replaces the command of that name. Register before Load.
    void RegisterCommand(std::string name, ArgSpec spec, CommandHandler handler);
    void SetClickResolver(ClickResolver resolver) { clickResolver = std::move(resolver); }
    void AddDumpProvider(DumpProvider provider) { dumpProviders.push_back(std::move(provider)); }

    /// Reads and parses a script file. On failure returns false with `error` as "<file>:<line>: why"
    /// (or "<file>: cannot read it") and keeps no command.
    bool Load(const std::filesystem::path& file, std::string& error);
    /// The same for text already in memory; `fileName` names it in errors.
    bool LoadText(std::string_view text, std::string_view fileName, std::string& error);
    /// The commands loaded, in order.
    const std::vector<ScriptCommand>& Commands() const { return commands; }

    /// Runs the loaded commands in order. Stops at `quit`, when the application quits (the window
    /// was closed) or at the first failing command.
    ScriptResult Run();

    // --- for command handlers ---
    Application& App() { return app; }
    /// Runs `count` frames; false when the application quit before all of them ran. When a later
    /// command reads the pixels of the frame this one leaves (see ArgSpec::readsPixels), the last
    /// frame of each call is drawn even if the application draws only on demand.
    bool RunFrames(std::int64_t count);
    /// Feeds a press, a move or a release at `position` (design-space pixels), seen on the next frame.
    void Press(Vector2 position);
    void Move(Vector2 position);
    void Release();
    /// Press, one frame, release, one frame: the press and the release are seen on consecutive frames.
    bool Tap(Vector2 position);
    /// The dump document: frame, time (game seconds, to 1e-6), timeScale, then every provider's fields.
    nlohmann::json Dump() const;

private:
    void RegisterBuiltins();
    void RegisterPlatformCommands();
    void RegisterPlaceholder(std::string name, ArgSpec spec);
    const ArgSpec* FindSpec(std::string_view name) const;
    CommandResult Click(const std::string& path);
    CommandResult WriteDump(const std::string& path) const;
    /// Whether a command after `index` reads the pixels of the last frame that command leaves.
    bool PixelsReadAfter(std::size_t index) const;

    struct Entry {
        ArgSpec spec;
        CommandHandler handler;
    };

    Application& app;
    std::map<std::string, Entry, std::less<>> table;
    std::vector<ScriptCommand> commands;
    std::string fileName = "script";
    ClickResolver clickResolver;
    std::vector<DumpProvider> dumpProviders;
    Vector2 pointer;
    bool drawLastFrames = false; // the running command's frames may be the ones a picture shows
};

} // namespace engine
