#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

/// The engine log. Lines go to stderr unless a sink is installed (tests capture them).
namespace Log {

using Sink = std::function<void(LogLevel, std::string_view)>;

void Info(std::string_view message);
void Warning(std::string_view message);
void Error(std::string_view message);
void Write(LogLevel level, std::string_view message);

/// Replaces where lines go; an empty sink restores stderr. Returns the previous sink.
Sink SetSink(Sink sink);

/// Lines below this level are dropped (default: Info, everything is written).
void SetMinimumLevel(LogLevel level);

} // namespace Log

/// Collects log lines for as long as it lives; restores the previous sink afterwards.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    struct Line {
        LogLevel level;
        std::string text;
    };
    const std::vector<Line>& Lines() const { return lines; }
    /// True when some line contains `fragment`.
    bool Contains(std::string_view fragment) const;
    void Clear() { lines.clear(); }

private:
    std::vector<Line> lines;
    Log::Sink previous;
};

} // namespace engine
