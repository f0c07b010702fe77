#include "engine/time/InvokeScheduler.h"

#include "engine/base/Log.h"
#include "engine/time/Time.h"

#include <algorithm>

namespace engine {

namespace {
constexpr double timeSlack = 1e-6;
}

InvokeScheduler::InvokeScheduler(const Time& time_) : time(time_) {
    entries.reserve(64); // more than a match has pending at once: scheduling one allocates nothing
}

void InvokeScheduler::Add(Owner owner, std::string_view name, float delay, float rate,
                          std::function<void()> fn) {
    entries.push_back(Entry{owner, std::string(name), time.GameTime() + std::max(0.0f, delay), rate,
                            time.FrameCount(), std::move(fn)});
}

void InvokeScheduler::Invoke(Owner owner, std::string_view name, float delay, std::function<void()> fn) {
    Add(owner, name, delay, 0, std::move(fn));
}

bool InvokeScheduler::InvokeRepeating(Owner owner, std::string_view name, float delay, float rate,
                                      std::function<void()> fn) {
    if (!(rate > 0)) {
        Log::Error("InvokeRepeating '" + std::string(name) + "' needs a rate above 0; not scheduled");
        return false;
    }
    Add(owner, name, delay, rate, std::move(fn));
    return true;
}

void InvokeScheduler::Cancel(Owner owner) {
    for (auto& e : entries) {
        if (e.owner == owner) {
            e.cancelled = true;
        }
    }
}

void InvokeScheduler::Cancel(Owner owner, std::string_view name) {
    for (auto& e : entries) {
        if (e.owner == owner && e.name == name) {
            e.cancelled = true;
        }
    }
}

bool InvokeScheduler::IsInvoking(Owner owner) const {
    return std::any_of(entries.begin(), entries.end(),
                       [&](const Entry& e) { return !e.cancelled && e.owner == owner; });
}

bool InvokeScheduler::IsInvoking(Owner owner, std::string_view name) const {
    return std::any_of(entries.begin(), entries.end(),
                       [&](const Entry& e) { return !e.cancelled && e.owner == owner && e.name == name; });
}

void InvokeScheduler::Run() {
    ++depth;
    const std::int64_t frame = time.FrameCount();
    const double now = time.GameTime();
    // Calls added while running wait for the next frame; indices stay valid, references may not.
    const std::size_t count = entries.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (entries[i].cancelled || entries[i].frame >= frame || now + timeSlack < entries[i].due ||
            !entries[i].fn) { // (a repeating call's callable is out of its entry while it runs)
            continue;
        }
        if (entries[i].rate > 0) {
            entries[i].due += entries[i].rate;
            // Out of its entry while it runs, so it lives on if the call cancels itself (a copy
            // would allocate), and back after: the index still holds the entry.
            std::function<void()> fn = std::move(entries[i].fn);
            fn();
            entries[i].fn = std::move(fn);
        } else {
            entries[i].cancelled = true;
            auto fn = std::move(entries[i].fn);
            fn();
        }
    }
    --depth;
    if (depth == 0) {
        std::erase_if(entries, [](const Entry& e) { return e.cancelled; });
    }
}

} // namespace engine
