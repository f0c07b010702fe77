#pragma once

#include "engine/base/Log.h"
#include "engine/base/Task.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace engine::net {

/// How an EventSpool keeps and delivers its records.
struct SpoolOptions {
    /// The spool file, one record a line; "<file>.sent" beside it holds how many bytes were delivered.
    std::filesystem::path file;
    /// Where batches are posted (http:// or https://); empty keeps records locally only.
    std::string collectorUrl;
    /// Extra request header lines (an access key); never logged.
    std::vector<std::string> headers;
    /// Most records in one post (default 50) and most bytes, unless one record is larger (64 KiB).
    std::size_t batchRecords = 50;
    std::size_t batchBytes = 64 * 1024;
    /// Wait after the first failed post, doubled after each further one up to `retryMax`.
    std::chrono::milliseconds retryInitial{500};
    std::chrono::milliseconds retryMax{60000};
    /// Limit of one post (default 5 s).
    std::chrono::milliseconds requestTimeout{5000};
    /// Without a collector the file is moved to "<file>.1" past this size; with one, records that
    /// would take the undelivered part past it are dropped (and counted). Default 8 MiB.
    std::uintmax_t maxFileBytes = 8u << 20;
    /// A fully delivered file is emptied once it is this large (default 1 MiB).
    std::uintmax_t compactBytes = 1u << 20;
};

/// Counters of a spool, for tests and status lines.
struct SpoolStats {
    std::uint64_t written = 0;   ///< records appended to the file by this spool
    std::uint64_t delivered = 0; ///< records the collector accepted
    std::uint64_t dropped = 0;   ///< records refused for space or by the collector
    std::uint64_t failedPosts = 0;
};

/// A durable outbox of text records. The frame thread only hands records over (`Enqueue`); a worker
/// thread owns the file and the network: it appends each record as one line, flushed to disk, and
/// when a collector is set posts the undelivered lines in order as newline-separated batches
/// (Content-Type application/x-ndjson), retrying with a doubling wait while the collector fails.
/// Records survive restarts: a new spool over the same file sends what an earlier one left.
/// A torn last line (a crash during a write) is cut off when the file is opened.
class EventSpool {
public:
    explicit EventSpool(SpoolOptions options);
    /// Writes every record handed over so far, then stops the worker; a post in flight is abandoned
    /// and sent again by the next spool.
    ~EventSpool();
    EventSpool(const EventSpool&) = delete;
    EventSpool& operator=(const EventSpool&) = delete;

    /// Hands one record (no line breaks; they are replaced by spaces) to the worker. Never blocks
    /// on the file or the network.
    void Enqueue(std::string record);
    /// Waits until every record handed over is written and, with a collector, delivered, or until
    /// `timeout`; true when everything got through.
    bool Flush(std::chrono::milliseconds timeout);
    /// Status lines the worker produced since the last call, for the frame thread to log.
    std::vector<std::pair<LogLevel, std::string>> TakeMessages();
    SpoolStats Stats() const;

private:
    void Run();
    // One round of the worker: takes the queue, appends it, posts when due, tidies the file.
    // Called and returns with `lock` held; true when stopping and nothing is left.
    bool Step(std::unique_lock<std::mutex>& lock);
    // Without threads: a round runs from the main loop's task queue after each Enqueue and while
    // undelivered lines wait.
    void QueueStep();
    void Open();
    void Append(std::vector<std::string>& records);
    bool TrySend();
    void Maintain();
    void WriteCursor();
    void Report(LogLevel level, std::string text);
    bool Settled() const; // caller holds `mutex`

    const SpoolOptions options;
    std::filesystem::path cursorFile;

    mutable std::mutex mutex;
    std::condition_variable wake;    // the worker waits here
    std::condition_variable settled; // Flush waits here
    std::vector<std::string> queue;
    std::vector<std::pair<LogLevel, std::string>> messages;
    SpoolStats stats;
    bool stopping = false;
    bool busy = true;     // the worker holds records taken from the queue (or has not started)
    bool pending = false; // undelivered lines are in the file (with a collector)
    bool openFailed = false;
    std::atomic<bool> abandon{false}; // read by the transfer's progress check

    // Worker-only state.
    int fd = -1;
    std::uintmax_t size = 0;
    std::uintmax_t cursor = 0;
    std::chrono::milliseconds backoff{0};
    std::chrono::steady_clock::time_point nextAttempt{};
    bool failing = false;

    Task step;          // without threads: the next round, queued
    std::thread worker; // last, so that it starts after every other member is ready
};

} // namespace engine::net
