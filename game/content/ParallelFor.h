#pragma once

#include "engine/base/Task.h"

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <vector>

namespace game {

/// Calls `work(i)` for every i in [0, count) on up to `maxThreads` threads (the calling thread
/// included) and returns when all calls have. Each call must touch only its own output.
template <class Work> void ParallelFor(std::size_t count, unsigned maxThreads, Work work) {
    const unsigned hardware = engine::HaveThreads ? engine::UsableCores() : 1u;
    const std::size_t threads =
        std::min<std::size_t>({count, std::size_t(maxThreads), std::size_t(hardware)});
    std::atomic<std::size_t> next{0};
    auto drain = [&] {
        for (std::size_t i = next++; i < count; i = next++) {
            work(i);
        }
    };
    std::vector<engine::Task> helpers;
    for (std::size_t t = 1; t < threads; ++t) {
        helpers.emplace_back([&](engine::StopToken) { drain(); });
    }
    drain();
    for (engine::Task& helper : helpers) {
        helper.Join();
    }
}

} // namespace game
