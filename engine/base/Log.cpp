/*
 * Drops lines below the minimum level, then hands the rest to the installed sink or, without one,
 * to stderr. The sink and the level are shared by the whole process. A LogCapture installs itself
 * as the sink and puts the previous one back when destroyed, so nested captures must end in the
 * reverse order of their creation.
 */
#include "engine/base/Log.h"

#include <cstdio>

namespace engine {
namespace {

// Built on first use, so logging also works while other files' static objects are being
// constructed.
Log::Sink& CurrentSink() {
    static Log::Sink sink;
    return sink;
}

LogLevel& MinimumLevel() {
    static LogLevel level = LogLevel::Info;
    return level;
}

const char* Prefix(LogLevel level) {
    switch (level) {
    case LogLevel::Info:
        return "";
    case LogLevel::Warning:
        return "warning: ";
    case LogLevel::Error:
        return "error: ";
    }
    return "";
}

} // namespace

void Log::Write(LogLevel level, std::string_view message) {
    // Checked before the sink is consulted, so a capture does not see dropped lines either.
    if (level < MinimumLevel()) {
        return;
    }
    if (const auto& sink = CurrentSink()) {
        sink(level, message);
        return;
    }
    // The prefix is added only here; a sink gets the bare message and the level.
    std::fprintf(stderr, "%s%.*s\n", Prefix(level), static_cast<int>(message.size()), message.data());
}

void Log::Info(std::string_view message) {
    Write(LogLevel::Info, message);
}
void Log::Warning(std::string_view message) {
    Write(LogLevel::Warning, message);
}
void Log::Error(std::string_view message) {
    Write(LogLevel::Error, message);
}

Log::Sink Log::SetSink(Sink sink) {
    Sink previous = std::move(CurrentSink());
    CurrentSink() = std::move(sink);
    return previous;
}

void Log::SetMinimumLevel(LogLevel level) {
    MinimumLevel() = level;
}

LogCapture::LogCapture() {
    // The sink holds this object's address, which is why the class cannot be copied. The text is
    // copied because the view may not outlive the call.
    previous = Log::SetSink([this](LogLevel level, std::string_view text) {
        lines.push_back({level, std::string(text)});
    });
}

LogCapture::~LogCapture() {
    Log::SetSink(std::move(previous));
}

bool LogCapture::Contains(std::string_view fragment) const {
    for (const auto& line : lines) {
        if (line.text.find(fragment) != std::string::npos) {
            return true;
        }
    }
    return false;
}

} // namespace engine
