#pragma once

#include <functional>
#include <mutex>
#include <utility>
#include <vector>

namespace game {

/// Work that other threads hand to the frame thread: Post from any thread, RunAll once a frame.
class MainThreadQueue {
public:
    /// Queues `work` for the next RunAll.
    void Post(std::function<void()> work) {
        std::lock_guard<std::mutex> guard(mutex);
        queue.push_back(std::move(work));
    }
    /// Runs, in order, what was queued before the call; work queued meanwhile waits for the next call.
    void RunAll() {
        std::vector<std::function<void()>> due;
        {
            std::lock_guard<std::mutex> guard(mutex);
            due.swap(queue);
        }
        for (auto& work : due) {
            work();
        }
    }
    void Clear() {
        std::lock_guard<std::mutex> guard(mutex);
        queue.clear();
    }

private:
    std::mutex mutex;
    std::vector<std::function<void()>> queue;
};

} // namespace game
