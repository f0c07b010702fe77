#include "engine/base/Task.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

using namespace engine;

// These run in the build with threads; the browser build (no threads) runs the same work from the
// queue, which the last test drives through the same calls.

TEST(Task, RunsItsWorkAndJoins) {
    std::atomic<int> ran{0};
    Task task([&](StopToken) { ran = 1; });
    EXPECT_TRUE(task.Joinable());
    task.Join();
    EXPECT_FALSE(task.Joinable());
    EXPECT_EQ(ran.load(), 1);
}

TEST(Task, DestroyingOrReplacingAskedTheWorkToStopAndWaits) {
    std::atomic<bool> started{false}, sawStop{false};
    {
        Task task([&](StopToken stop) {
            started = true;
            while (!stop.stop_requested()) {
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
            sawStop = true;
        });
        if (HaveThreads) {
            while (!started) {
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        }
        task = Task([](StopToken) {}); // the first work is stopped and waited for here
        if (HaveThreads) {
            EXPECT_TRUE(sawStop.load());
        }
    }
    EXPECT_EQ(sawStop.load(), started.load());
}

TEST(Task, AMovedTaskStillOwnsItsWork) {
    std::atomic<int> ran{0};
    std::vector<Task> tasks;
    for (int i = 0; i < 4; ++i) {
        tasks.emplace_back([&](StopToken) { ++ran; });
    }
    for (Task& t : tasks) {
        t.Join();
    }
    EXPECT_EQ(ran.load(), 4);
    EXPECT_EQ(QueuedTasks(), 0);
    EXPECT_EQ(RunQueuedTasks(), 0);
}

TEST(Task, QueuedWorkRunsOncePerTaskWhenThereAreNoThreads) {
    int ran = 0;
    Task first([&](StopToken) { ++ran; });
    Task dropped([&](StopToken) { ran += 100; });
    Task second([&](StopToken) { ++ran; });
    dropped = Task(); // gone before it ran (with threads: it ran and was joined)
    if (!HaveThreads) {
        EXPECT_EQ(QueuedTasks(), 2);
        EXPECT_EQ(RunQueuedTasks(1.0), 2);
        EXPECT_EQ(ran, 2);
    }
    first.Join();
    second.Join();
    EXPECT_EQ(RunQueuedTasks(), 0);
    EXPECT_EQ(ran % 100, 2);
}
