#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace engine {

class ScriptRunner;
struct ScriptCommand;

/// What one argument of a script command must look like.
enum class ArgKind {
    Count,    ///< a whole number ≥ 0 ("120")
    Number,   ///< any finite number ("-1.5")
    Duration, ///< a finite number ≥ 0, in seconds ("0.25")
    Word,     ///< any text without spaces
    OnOff,    ///< "on" or "off"
};

/// The arguments a command takes, checked when the script is read so a bad line stops it before
/// anything runs.
struct ArgSpec {
    /// A further check of the whole line once the kinds hold; returns why it is wrong, or "".
    using Validator = std::function<std::string(const ScriptCommand&)>;

    ArgSpec(std::string usage_, std::vector<ArgKind> kinds_, int required_ = -1, Validator validate_ = {})
        : usage(std::move(usage_)), kinds(std::move(kinds_)), required(required_),
          validate(std::move(validate_)) {}

    /// The arguments as shown in error messages, e.g. "X Y".
    std::string usage;
    /// One kind per argument, in order.
    std::vector<ArgKind> kinds;
    /// How many arguments must be given; the rest may be left out. Negative: all of them.
    int required = -1;
    Validator validate;

    /// The command reads the pixels of the frame drawn last (`screenshot`). Headless runs draw
    /// only the frames such a command will read.
    bool readsPixels = false;
    /// True when this line surely runs at least one frame (`wait 1`, `tap X Y`): a frame before
    /// it is then never the one a later picture shows. Unset: it may run none.
    std::function<bool(const ScriptCommand&)> runsFrames;
};

/// One parsed line of a script.
struct ScriptCommand {
    std::string name;
    std::vector<std::string> args;
    int line = 0; ///< 1-based line in the script file

    /// Argument `i` as a number (only for Count, Number and Duration arguments, which parsing checked).
    double Number(std::size_t i) const;
    /// Argument `i` as a whole number (for Count arguments).
    std::int64_t Integer(std::size_t i) const;
    /// Argument `i` as "on" → true, "off" → false (for OnOff arguments).
    bool OnOff(std::size_t i) const { return args.at(i) == "on"; }
};

/// The outcome of running one command.
struct CommandResult {
    bool ok = true;
    std::string why; ///< set when the command failed, e.g. "no active object ends with Panel/Ok"

    static CommandResult Ok() { return {}; }
    static CommandResult Fail(std::string reason) { return {false, std::move(reason)}; }
};

/// Runs a command. It may run frames through the runner (ScriptRunner::RunFrames).
using CommandHandler = std::function<CommandResult(ScriptRunner&, const ScriptCommand&)>;

} // namespace engine
