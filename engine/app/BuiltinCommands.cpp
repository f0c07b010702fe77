// The commands every run has: frames and time, input, dumps, and the placeholders that the game and
// the backend replace.
#include "engine/app/Application.h"
#include "engine/app/ScriptRunner.h"
#include "engine/input/Input.h"

#include <fmt/format.h>

#include <cctype>
#include <cmath>

namespace engine {
namespace {

constexpr double framesPerSecond = 60;

std::string ValidateStart(const ScriptCommand& c) {
    const std::string& mode = c.args[0];
    if (mode == "endless") {
        return c.args.size() == 1 ? "" : "start endless takes no more arguments";
    }
    if (mode != "free" && mode != "story") {
        return fmt::format("start: '{}' is not free, story or endless", mode);
    }
    if (c.args.size() != 3) {
        return fmt::format("start {} takes 2 more arguments ({} DIFF)", mode,
                           mode == "free" ? "SONG" : "WEEK");
    }
    const std::string& diff = c.args[2];
    if (diff != "EASY" && diff != "NORMAL" && diff != "HARD") {
        return fmt::format("start: '{}' is not EASY, NORMAL or HARD", diff);
    }
    return {};
}

} // namespace

// Commands that run frames succeed even when the window closes part way: Run() then sees the quit
// and ends the script quietly.
void ScriptRunner::RegisterBuiltins() {
    using K = ArgKind;
    auto point = [](const ScriptCommand& c) {
        return Vector2{static_cast<float>(c.Number(0)), static_cast<float>(c.Number(1))};
    };

    RegisterCommand("frames", {"N", {K::Count}}, [](ScriptRunner& r, const ScriptCommand& c) {
        r.RunFrames(c.Integer(0));
        return CommandResult::Ok();
    });
    RegisterCommand("wait", {"SECONDS", {K::Duration}}, [](ScriptRunner& r, const ScriptCommand& c) {
        const double frames = std::round(c.Number(0) * framesPerSecond);
        if (frames > 1e12) { // beyond any real run, and beyond what a frame count holds exactly
            return CommandResult::Fail(fmt::format("wait {}: too long", c.args[0]));
        }
        r.RunFrames(static_cast<std::int64_t>(frames));
        return CommandResult::Ok();
    });
    RegisterCommand("tap", {"X Y", {K::Number, K::Number}}, [point](ScriptRunner& r, const ScriptCommand& c) {
        r.Tap(point(c));
        return CommandResult::Ok();
    });
    RegisterCommand("press", {"X Y", {K::Number, K::Number}},
                    [point](ScriptRunner& r, const ScriptCommand& c) {
                        r.Press(point(c));
                        return CommandResult::Ok();
                    });
    RegisterCommand("move", {"X Y", {K::Number, K::Number}},
                    [point](ScriptRunner& r, const ScriptCommand& c) {
                        r.Move(point(c));
                        return CommandResult::Ok();
                    });
    RegisterCommand("release", {"", {}}, [](ScriptRunner& r, const ScriptCommand&) {
        r.Release();
        return CommandResult::Ok();
    });
    RegisterCommand("key", {"NAME", {K::Word}}, [](ScriptRunner& r, const ScriptCommand& c) {
        std::string name = c.args[0];
        for (char& ch : name) {
            ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
        }
        // Down and up before one frame: that frame sees the key go down (and held).
        r.App().GetInput().FeedKeyDown(name);
        r.App().GetInput().FeedKeyUp(name);
        r.RunFrames(1);
        return CommandResult::Ok();
    });
    // Typing and dropping go through the same input queue as a window's text and drop events.
    RegisterCommand(
        "type", {"TEXT...", std::vector<K>(64, K::Word), 1}, [](ScriptRunner& r, const ScriptCommand& c) {
            std::string text;
            for (std::size_t i = 0; i < c.args.size(); ++i) {
                text += (i ? " " : "") + c.args[i];
            }
            // A keyboard sends each key as well as the text: a typed letter is also
            // that letter's key going down (and up).
            for (const char ch : text) {
                if (std::isalnum(static_cast<unsigned char>(ch))) {
                    const std::string key(1, static_cast<char>(std::tolower(static_cast<unsigned char>(ch))));
                    r.App().GetInput().FeedKeyDown(key);
                    r.App().GetInput().FeedKeyUp(key);
                }
            }
            r.App().GetInput().FeedText(text);
            r.RunFrames(1);
            return CommandResult::Ok();
        });
    RegisterCommand("drop", {"PATH", {K::Word}}, [](ScriptRunner& r, const ScriptCommand& c) {
        r.App().GetInput().FeedDrop(c.args[0]);
        r.RunFrames(1);
        return CommandResult::Ok();
    });
    RegisterCommand("click", {"PATH", {K::Word}},
                    [](ScriptRunner& r, const ScriptCommand& c) { return r.Click(c.args[0]); });
    RegisterCommand("dump", {"PATH", {K::Word}},
                    [](ScriptRunner& r, const ScriptCommand& c) { return r.WriteDump(c.args[0]); });
    RegisterCommand("quit", {"", {}}, [](ScriptRunner& r, const ScriptCommand&) {
        r.App().RequestQuit(0);
        return CommandResult::Ok();
    });

    // Lines that surely run a frame: a picture taken after one never shows an earlier frame.
    table.at("frames").spec.runsFrames = [](const ScriptCommand& c) { return c.Integer(0) > 0; };
    table.at("wait").spec.runsFrames = [](const ScriptCommand& c) {
        return c.Number(0) * framesPerSecond < 1e12 && std::round(c.Number(0) * framesPerSecond) > 0;
    };
    // A click that cannot press fails the script, so one that goes on has run its frames.
    for (const char* name : {"tap", "key", "click"}) {
        table.at(name).spec.runsFrames = [](const ScriptCommand&) { return true; };
    }

    ArgSpec screenshot{"PATH", {K::Word}};
    screenshot.readsPixels = true;
    RegisterPlaceholder("screenshot", std::move(screenshot));
    RegisterPlaceholder("autoplay", {"on|off", {K::OnOff}});
    RegisterPlaceholder(
        "start",
        {"free SONG DIFF | story WEEK DIFF | endless", {K::Word, K::Word, K::Word}, 1, ValidateStart});
}

} // namespace engine
