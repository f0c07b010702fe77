#pragma once

#include "engine/app/ScriptCommand.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// Reads script text: one command a line, words separated by spaces or tabs, `#` starts a comment
/// that runs to the end of the line, blank lines are skipped.
class ScriptParser {
public:
    /// The argument spec of a known command, or null for an unknown one.
    using SpecLookup = std::function<const ArgSpec*(std::string_view name)>;

    explicit ScriptParser(SpecLookup lookup_) : lookup(std::move(lookup_)) {}

    /// Parses all of `text`. On the first bad line, returns false with `error` set to
    /// "<fileName>:<line>: why" and leaves `out` empty.
    bool Parse(std::string_view text, std::string_view fileName, std::vector<ScriptCommand>& out,
               std::string& error) const;

private:
    /// Why `command` does not fit `spec`, or "" when it does.
    static std::string Check(const ScriptCommand& command, const ArgSpec& spec);

    SpecLookup lookup;
};

} // namespace engine
