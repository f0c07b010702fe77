/*
 * Keeps a table of named commands, loads a script against it and runs the script's lines one by
 * one. The specs in the table check the script at load and the handlers run it later, so commands
 * must be registered before loading. Handlers call back into the runner to advance frames and feed
 * the pointer. Before each command Run decides whether its last frames must be drawn, and
 * RunFrames acts on that.
 */
#include "engine/app/ScriptRunner.h"

#include "engine/app/Application.h"
#include "engine/app/ScriptParser.h"
#include "engine/base/Assert.h"
#include "engine/input/Input.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <exception>
#include <fstream>
#include <sstream>

namespace engine {

ScriptRunner::ScriptRunner(Application& app_) : app(app_) {
    RegisterBuiltins();
    RegisterPlatformCommands();
}

ScriptRunner::~ScriptRunner() = default;

void ScriptRunner::RegisterCommand(std::string name, ArgSpec spec, CommandHandler handler) {
    ENGINE_ASSERT(handler,
                  "RegisterCommand needs a handler; to keep a command unavailable, do not register it");
    // Spec and handler are replaced together, so registering the real command under a
    // placeholder's name removes the placeholder completely.
    table.insert_or_assign(std::move(name), Entry{std::move(spec), std::move(handler)});
}

// `name` is copied into the call, not moved, because the lambda in the same argument list captures
// it and the order of evaluation is not fixed.
void ScriptRunner::RegisterPlaceholder(std::string name, ArgSpec spec) {
    // Parsed like the real command, so a script is checked whole even before the game is wired.
    RegisterCommand(name, std::move(spec), [name](ScriptRunner&, const ScriptCommand&) {
        return CommandResult::Fail(fmt::format("{} is not available yet", name));
    });
}

const ArgSpec* ScriptRunner::FindSpec(std::string_view name) const {
    auto it = table.find(name);
    return it == table.end() ? nullptr : &it->second.spec;
}

bool ScriptRunner::Load(const std::filesystem::path& file, std::string& error) {
    // Cleared before the file is opened, so an unreadable file does not leave the previous script
    // ready to run.
    commands.clear();
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = fmt::format("{}: cannot read it", file.string());
        return false;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return LoadText(text.str(), file.string(), error);
}

bool ScriptRunner::LoadText(std::string_view text, std::string_view name, std::string& error) {
    // Kept beyond the parse, as Run names the file when a command fails.
    fileName = name;
    ScriptParser parser([this](std::string_view command) { return FindSpec(command); });
    return parser.Parse(text, fileName, commands, error);
}

// Looks ahead until a command reads pixels or surely runs a frame. After the first command of
// `wait 5`, `wait 1`, `screenshot` the answer is false, since the second wait replaces the
// picture; after the second it is true. A command without `runsFrames` is passed over. `table.at`
// finds every name because loading refused unknown ones and entries are never removed.
bool ScriptRunner::PixelsReadAfter(std::size_t index) const {
    for (std::size_t next = index + 1; next < commands.size(); ++next) {
        const ArgSpec& spec = table.at(commands[next].name).spec;
        if (spec.readsPixels) {
            return true;
        }
        if (spec.runsFrames && spec.runsFrames(commands[next])) {
            return false;
        }
    }
    return false;
}

ScriptResult ScriptRunner::Run() {
    for (std::size_t index = 0; index < commands.size(); ++index) {
        const ScriptCommand& command = commands[index];
        // Asked before each command, so a quit during one command keeps the next from starting and
        // the script ends with the application's exit code.
        if (app.QuitRequested()) {
            break;
        }
        // Drawing is skipped unless a picture is taken before the next frame runs; a command
        // that runs frames in several calls draws the last of each, one of which is the last.
        drawLastFrames = !app.DrawsEveryFrame() && PixelsReadAfter(index);
        CommandResult result;
        const std::size_t services = app.GetWorld().ServiceCount();
        try {
            // Looked up at run time, so a handler registered after Load still replaces a placeholder.
            result = table.at(command.name).handler(*this, command);
        } catch (const std::exception& e) {
            result = CommandResult::Fail(fmt::format("{} failed: {}", command.name, e.what()));
        }
        // A command presses, types, waits, reads and draws; if one made a service, the game would
        // behave differently with scripts than without them.
        if (result.ok && app.GetWorld().ServiceCount() != services) {
            result = CommandResult::Fail(
                fmt::format("{} made an engine service that the game had not made by itself", command.name));
        }
        if (!result.ok) {
            // Reset on both ways out, so that frames run after the script are not drawn on its
            // account.
            drawLastFrames = false;
            return {1, fmt::format("{}:{}: {}", fileName, command.line, result.why)};
        }
    }
    drawLastFrames = false;
    return {app.ExitCode(), {}};
}

bool ScriptRunner::RunFrames(std::int64_t count) {
    for (std::int64_t i = 0; i < count; ++i) {
        // The request must come before RunFrame, as it concerns the next frame: RunFrames(3) asks
        // at i = 2. A count of 0 runs nothing and returns true.
        if (drawLastFrames && i == count - 1) {
            app.DrawNextFrame();
        }
        if (!app.RunFrame()) {
            return false;
        }
    }
    return true;
}

void ScriptRunner::Press(Vector2 position) {
    // Remembered because Release takes no position: it lifts the pointer where the last press or
    // move left it.
    pointer = position;
    app.GetInput().FeedPointerDown(position);
}

void ScriptRunner::Move(Vector2 position) {
    pointer = position;
    app.GetInput().FeedPointerMove(position);
}

void ScriptRunner::Release() {
    app.GetInput().FeedPointerUp(pointer);
}

bool ScriptRunner::Tap(Vector2 position) {
    Press(position);
    if (!RunFrames(1)) {
        return false;
    }
    Release();
    return RunFrames(1);
}

CommandResult ScriptRunner::Click(const std::string& path) {
    if (!clickResolver) {
        return CommandResult::Fail("click is not available yet");
    }
    World& world = app.GetWorld();
    GameObject* target = world.FindObject(path);
    if (!target) {
        // The second search includes inactive objects and serves only to choose the message,
        // telling a hidden object from a mistyped path.
        return CommandResult::Fail(world.FindObject(path, true)
                                       ? fmt::format("click {}: the object is inactive", path)
                                       : fmt::format("click {}: no object's path ends with it", path));
    }
    std::string why;
    const std::optional<Vector2> point = clickResolver(*target, why);
    if (!point) {
        return CommandResult::Fail(
            fmt::format("click {}: {}", path, why.empty() ? "it cannot be clicked" : why));
    }
    // The result can be ignored: if the application quits during the tap, Run notices before the
    // next command.
    Tap(*point);
    return CommandResult::Ok();
}

nlohmann::json ScriptRunner::Dump() const {
    const Time& time = app.GetWorld().GetTime();
    nlohmann::json doc;
    doc["frame"] = time.FrameCount();
    // Rounded so that 120 frames of 1/60 s read 2.0 rather than 2.0000000000000004.
    doc["time"] = std::round(time.GameTime() * 1e6) / 1e6;
    doc["timeScale"] = time.TimeScale();
    // `screen` and `popups` are set before the providers run, so both keys exist even if no
    // provider fills them, and a provider can overwrite them.
    doc["screen"] = nullptr;
    doc["popups"] = nlohmann::json::array();
    for (const DumpProvider& provider : dumpProviders) {
        provider(doc);
    }
    return doc;
}

CommandResult ScriptRunner::WriteDump(const std::string& path) const {
    const std::filesystem::path file(path);
    std::error_code ec;
    if (file.has_parent_path()) {
        // The error code is not looked at: if the folder cannot be made, opening the file fails
        // and is reported below.
        std::filesystem::create_directories(file.parent_path(), ec);
    }
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << Dump().dump(2) << '\n';
    // Closed before the test, because buffered text may only reach the disk now and a full disk
    // would show up here.
    out.close();
    if (!out) {
        return CommandResult::Fail(fmt::format("dump {}: cannot write the file", path));
    }
    return CommandResult::Ok();
}

} // namespace engine
