/*
 * Turns script text into checked commands. Each line loses its comment, is split into words, has
 * its name looked up and its arguments held against the spec found; the first misfit ends the
 * parse. Arguments stay text, and handlers convert them later through ScriptCommand with the same
 * helpers that checked them, so what passed the check also converts.
 */
#include "engine/app/ScriptParser.h"

#include "engine/base/NumberText.h"

#include <fmt/format.h>

#include <charconv>
#include <cmath>

namespace engine {
namespace {

// The finite test keeps infinities and NaN away from handlers; a NaN would also slip through the
// `number < 0` test for durations.
bool ParseDouble(std::string_view text, double& value) {
    return ParseNumber(text, value) && std::isfinite(value);
}

// The whole text must be used up, so "1.5", "12x" and an empty string fail, as does a value beyond
// 64 bits.
bool ParseInteger(std::string_view text, std::int64_t& value) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    return ec == std::errc() && ptr == end;
}

std::string CheckArgument(std::string_view arg, ArgKind kind) {
    double number = 0;
    std::int64_t integer = 0;
    switch (kind) {
    case ArgKind::Count:
        if (!ParseInteger(arg, integer) || integer < 0) {
            return fmt::format("'{}' is not a whole number of 0 or more", arg);
        }
        return {};
    case ArgKind::Number:
        if (!ParseDouble(arg, number)) {
            return fmt::format("'{}' is not a number", arg);
        }
        return {};
    case ArgKind::Duration:
        if (!ParseDouble(arg, number) || number < 0) {
            return fmt::format("'{}' is not a number of seconds of 0 or more", arg);
        }
        return {};
    case ArgKind::OnOff:
        if (arg != "on" && arg != "off") {
            return fmt::format("'{}' is neither on nor off", arg);
        }
        return {};
    case ArgKind::Word:
        return {};
    }
    // An empty string means the argument is accepted, so a new ArgKind without a case above would
    // go unchecked.
    return {};
}

// There is no quoting: a path with a space in it becomes two arguments.
std::vector<std::string> SplitWords(std::string_view line) {
    std::vector<std::string> words;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) {
            ++i;
        }
        const std::size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t') {
            ++i;
        }
        // False when the line ends in blanks, as the last round then skips them and finds no word.
        if (i > start) {
            words.emplace_back(line.substr(start, i - start));
        }
    }
    return words;
}

} // namespace

// `at` throws for an optional argument that was left out, so a handler should look at
// `args.size()` first.
double ScriptCommand::Number(std::size_t i) const {
    double value = 0;
    ParseDouble(args.at(i), value);
    return value;
}

// The verdict of the parse is ignored, so this suits Count arguments only: "1.5" would give 1, the
// digits before the dot.
std::int64_t ScriptCommand::Integer(std::size_t i) const {
    std::int64_t value = 0;
    ParseInteger(args.at(i), value);
    return value;
}

bool ScriptParser::Parse(std::string_view text, std::string_view fileName, std::vector<ScriptCommand>& out,
                         std::string& error) const {
    std::vector<ScriptCommand> commands;
    int lineNumber = 0;
    std::size_t pos = 0;
    // `<=` gives text ending in a newline one more, empty line, which is skipped. After the last
    // line `pos` is size + 1, which ends the loop.
    while (pos <= text.size()) {
        const std::size_t eol = std::min(text.find('\n', pos), text.size());
        std::string_view line = text.substr(pos, eol - pos);
        pos = eol + 1;
        ++lineNumber;
        if (const auto hash = line.find('#'); hash != std::string_view::npos) {
            line = line.substr(0, hash);
        }
        // Files with CRLF line ends leave a '\r' here; kept, it would stick to the last word and
        // make "1\r" a bad number.
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        std::vector<std::string> words = SplitWords(line);
        if (words.empty()) {
            continue;
        }
        ScriptCommand command{words.front(), {words.begin() + 1, words.end()}, lineNumber};
        const ArgSpec* spec = lookup(command.name);
        std::string why = spec ? Check(command, *spec) : fmt::format("unknown command '{}'", command.name);
        if (!why.empty()) {
            error = fmt::format("{}:{}: {}", fileName, lineNumber, why);
            out.clear();
            return false;
        }
        commands.push_back(std::move(command));
    }
    out = std::move(commands);
    return true;
}

// Count first, then kinds, then the validator, which may therefore convert arguments freely. With
// two kinds and `required` 1, the message says "1 to 2 arguments".
std::string ScriptParser::Check(const ScriptCommand& command, const ArgSpec& spec) {
    const std::size_t most = spec.kinds.size();
    const std::size_t least = spec.required < 0 ? most : static_cast<std::size_t>(spec.required);
    const std::size_t given = command.args.size();
    if (given < least || given > most) {
        const std::string wanted =
            least == most ? fmt::format("{}", most) : fmt::format("{} to {}", least, most);
        const std::string form = spec.usage.empty() ? command.name : command.name + " " + spec.usage;
        return fmt::format("{} takes {} argument{} ({}), got {}", command.name, wanted, most == 1 ? "" : "s",
                           form, given);
    }
    for (std::size_t i = 0; i < given; ++i) {
        if (std::string why = CheckArgument(command.args[i], spec.kinds[i]); !why.empty()) {
            return fmt::format("{}: {}", command.name, why);
        }
    }
    return spec.validate ? spec.validate(command) : std::string();
}

} // namespace engine
