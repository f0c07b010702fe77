#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Time;

/// Calls scheduled by name on an owner, counted in game time: once after a delay, or
/// repeatedly at a rate. Like routines they run in the frame's routine phase.
class InvokeScheduler {
public:
    using Owner = const void*;

    explicit InvokeScheduler(const Time& time);

    /// Calls `fn` once, `delay` seconds of game time from now (never before the next frame).
    void Invoke(Owner owner, std::string_view name, float delay, std::function<void()> fn);
    /// Calls `fn` after `delay`, then every `rate` seconds. A rate of 0 or less is refused.
    bool InvokeRepeating(Owner owner, std::string_view name, float delay, float rate,
                         std::function<void()> fn);
    /// Cancels every scheduled call of `owner`.
    void Cancel(Owner owner);
    /// Cancels the calls of `owner` named `name`.
    void Cancel(Owner owner, std::string_view name);
    bool IsInvoking(Owner owner) const;
    bool IsInvoking(Owner owner, std::string_view name) const;

    /// Runs the calls that are due.
    void Run();

private:
    struct Entry {
        Owner owner;
        std::string name;
        double due;
        float rate; // 0 for a one-off call
        std::int64_t frame;
        std::function<void()> fn;
        bool cancelled = false;
    };

    void Add(Owner owner, std::string_view name, float delay, float rate, std::function<void()> fn);

    const Time& time;
    std::vector<Entry> entries;
    int depth = 0;
};

} // namespace engine
