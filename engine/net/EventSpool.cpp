/*
 * Appends text records to a file, posts them to a collector and remembers as a byte offset how
 * much was delivered. Each round (Step) takes the queued records, appends them, posts a batch if
 * one is due and tidies the file. A worker thread loops over rounds; builds without threads run
 * them as queued tasks. The mutex guards the queue, flags, counters and messages, and is released
 * during file and network work. The bytes from cursor to size are the undelivered ones.
 */
#include "engine/net/EventSpool.h"

#include "engine/net/HttpClient.h"
#include "engine/platform/DurableFile.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace engine::net {
namespace {

std::string ErrnoText(int error) {
    return std::strerror(error);
}

// A write may take only part of the bytes, so the loop continues where the last one stopped. On
// false, errno still holds the reason, which Append reads.
bool WriteAll(int fd, const std::string& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// Reads up to `count` bytes at `offset`; fewer at the end of the file.
std::string ReadAt(int fd, std::uintmax_t offset, std::size_t count) {
    std::string bytes(count, '\0');
    std::size_t got = 0;
    while (got < count) {
        const ssize_t n = ::pread(fd, bytes.data() + got, count - got, static_cast<off_t>(offset + got));
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            break;
        }
        got += static_cast<std::size_t>(n);
    }
    bytes.resize(got);
    return bytes;
}

// The same batch would be refused again after these statuses. 408 and 429 ask for a later try, and
// 503 or 0 (no response) lie outside the range, so such batches are kept.
bool PermanentlyRefused(long status) {
    return status >= 400 && status < 500 && status != 408 && status != 429;
}

} // namespace

EventSpool::EventSpool(SpoolOptions options_)
    : options(std::move(options_)), cursorFile(options.file.string() + ".sent") {
#if LANEFIRE_THREADS
    worker = std::thread([this] { Run(); });
#else
    // Open comes before the lock because it can call Report, which takes the same non-recursive
    // mutex.
    Open();
    std::lock_guard<std::mutex> guard(mutex);
    busy = false;
    pending = !options.collectorUrl.empty() && fd >= 0 && cursor < size;
    if (pending) {
        QueueStep();
    }
#endif
}

void EventSpool::QueueStep() {
#if !LANEFIRE_THREADS
    // One queued round takes the whole queue, so a burst of Enqueue calls needs no second one.
    if (!step.Joinable()) {
        step = Task([this](StopToken) {
            Task done = std::move(step); // this round is running: the next Enqueue queues another
            std::unique_lock<std::mutex> lock(mutex);
            Step(lock);
            if (pending) {
                QueueStep();
            }
        });
    }
#endif
}

EventSpool::~EventSpool() {
    {
        // Set under the mutex so that the worker cannot check its wait condition, miss the change
        // and sleep through the notification.
        std::lock_guard<std::mutex> guard(mutex);
        stopping = true;
    }
    abandon = true;
    wake.notify_all();
#if LANEFIRE_THREADS
    worker.join();
#else
    step = Task();
    std::unique_lock<std::mutex> lock(mutex);
    // With stopping set, this round writes what is still queued but posts nothing.
    Step(lock);
    lock.unlock();
#endif
    if (fd >= 0) {
        ::close(fd);
    }
}

void EventSpool::Enqueue(std::string record) {
    // A line break separates records in the file; left in, one record would be counted as two.
    std::replace_if(
        record.begin(), record.end(), [](char c) { return c == '\n' || c == '\r'; }, ' ');
    {
        std::lock_guard<std::mutex> guard(mutex);
        queue.push_back(std::move(record));
#if !LANEFIRE_THREADS
        QueueStep();
#endif
    }
    wake.notify_one();
}

// Records taken from the queue are covered by busy until they are written, then by pending until
// they are delivered. Step updates both under the mutex, so no gap shows in between.
bool EventSpool::Settled() const {
    return queue.empty() && !busy && !pending;
}

bool EventSpool::Flush(std::chrono::milliseconds timeout) {
    std::unique_lock<std::mutex> lock(mutex);
#if !LANEFIRE_THREADS
    if (!openFailed) {
        Step(lock);
    }
#endif
    settled.wait_for(lock, timeout, [this] { return Settled() || openFailed; });
    // After a failed open the queue still empties, with its records counted as dropped, so Settled
    // alone could report success.
    return Settled() && !openFailed;
}

std::vector<std::pair<LogLevel, std::string>> EventSpool::TakeMessages() {
    std::lock_guard<std::mutex> guard(mutex);
    return std::exchange(messages, {});
}

SpoolStats EventSpool::Stats() const {
    std::lock_guard<std::mutex> guard(mutex);
    return stats;
}

void EventSpool::Report(LogLevel level, std::string text) {
    // Takes the mutex itself, so a caller that already holds it would deadlock.
    std::lock_guard<std::mutex> guard(mutex);
    messages.emplace_back(level, std::move(text));
}

void EventSpool::Run() {
    Open();
    const bool hasCollector = !options.collectorUrl.empty();
    std::unique_lock<std::mutex> lock(mutex);
    for (;;) {
        const bool canSend = hasCollector && fd >= 0 && cursor < size;
        if (queue.empty() && !stopping) {
            if (canSend) {
                // After a success nextAttempt has already passed, so the batches of a backlog
                // follow without a wait. After a failure the worker sleeps until the retry time
                // unless a record or a stop wakes it.
                wake.wait_until(lock, nextAttempt, [this] {
                    return stopping || !queue.empty() || std::chrono::steady_clock::now() >= nextAttempt;
                });
            } else {
                wake.wait(lock, [this] { return stopping || !queue.empty(); });
            }
        }
        if (Step(lock)) {
            return;
        }
    }
}

bool EventSpool::Step(std::unique_lock<std::mutex>& lock) {
    const bool hasCollector = !options.collectorUrl.empty();
    std::vector<std::string> taken;
    taken.swap(queue);
    busy = !taken.empty();
    // The round keeps the value it started with; a stop that arrives later gets one more round,
    // which also writes the records queued meanwhile.
    const bool stop = stopping;
    lock.unlock();

    if (!taken.empty()) {
        Append(taken);
    }
    if (!stop && hasCollector && fd >= 0 && cursor < size &&
        std::chrono::steady_clock::now() >= nextAttempt) {
        TrySend();
    }
    Maintain();

    lock.lock();
    busy = false;
    pending = hasCollector && fd >= 0 && cursor < size;
    settled.notify_all();
    return stop && queue.empty();
}

void EventSpool::Open() {
    std::error_code error;
    std::filesystem::create_directories(options.file.parent_path(), error);
    fd = ::open(options.file.c_str(), O_RDWR | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0) {
        const int why = errno;
        Report(LogLevel::Error, "[Analytics] " + options.file.string() + ": cannot open (" + ErrnoText(why) +
                                    "); records are not kept");
        std::lock_guard<std::mutex> guard(mutex);
        openFailed = true;
        settled.notify_all();
        return;
    }
    struct stat info {};
    ::fstat(fd, &info);
    size = static_cast<std::uintmax_t>(info.st_size);

    // A crash during a write can leave a line without its end: cut back to the last whole line.
    std::uintmax_t whole = size;
    while (whole > 0) {
        const std::size_t chunk = static_cast<std::size_t>(std::min<std::uintmax_t>(whole, 4096));
        const std::string tail = ReadAt(fd, whole - chunk, chunk);
        const std::size_t at = tail.rfind('\n');
        if (at != std::string::npos) {
            // The search runs backwards in chunks. With 10000 bytes and the last line end at 5000,
            // the first chunk (from 5904) has none; the next starts at 1808 and finds it at 3192,
            // so whole becomes 1808 + 3192 + 1 = 5001. A file without a line end is cut to 0.
            whole = whole - chunk + at + 1;
            break;
        }
        whole -= chunk;
    }
    if (whole != size) {
        Report(LogLevel::Warning, "[Analytics] " + options.file.string() +
                                      ": dropped an unfinished last line of " + std::to_string(size - whole) +
                                      " bytes");
        if (::ftruncate(fd, static_cast<off_t>(whole)) == 0) {
            size = whole;
        }
    }

    durable::Result result;
    if (std::optional<std::string> text = durable::ReadAll(cursorFile, result)) {
        char* end = nullptr;
        const unsigned long long value = std::strtoull(text->c_str(), &end, 10);
        // Catches text without leading digits and an offset past the end. Starting again from 0
        // may repeat records but skips none.
        if (end == text->c_str() || value > size) {
            Report(LogLevel::Warning, "[Analytics] " + cursorFile.string() +
                                          ": delivered offset does not fit the spool; sending it all again");
            cursor = 0;
        } else {
            cursor = value;
        }
    }
}

void EventSpool::Append(std::vector<std::string>& records) {
    if (fd < 0) {
        std::lock_guard<std::mutex> guard(mutex);
        stats.dropped += records.size();
        return;
    }
    const bool hasCollector = !options.collectorUrl.empty();
    std::string bytes;
    std::uint64_t kept = 0;
    std::uint64_t dropped = 0;
    for (std::string& record : records) {
        // Includes the lines accepted earlier in this batch; the 1 below is for the line end. With
        // a limit of 20, nothing delivered and 8-byte lines, the third gives 16 + 7 + 1 = 24 and
        // is dropped, while a shorter one after it can still fit.
        const std::uintmax_t undelivered = size + bytes.size() - cursor;
        if (hasCollector && undelivered + record.size() + 1 > options.maxFileBytes) {
            ++dropped;
            continue;
        }
        bytes += record;
        bytes += '\n';
        ++kept;
    }
    if (!bytes.empty()) {
        if (WriteAll(fd, bytes) && ::fdatasync(fd) == 0) {
            // Moves only after the sync, so TrySend, which reads up to size, does not post lines
            // that may not be on disk.
            size += bytes.size();
        } else {
            const int why = errno;
            // Leave no half-written record behind.
            if (::ftruncate(fd, static_cast<off_t>(size)) != 0) {
                (void)0;
            }
            Report(LogLevel::Error,
                   "[Analytics] " + options.file.string() + ": write failed (" + ErrnoText(why) + ")");
            dropped += kept;
            kept = 0;
        }
    }
    if (dropped > 0 && hasCollector) {
        Report(LogLevel::Warning, "[Analytics] spool full: " + std::to_string(dropped) + " records dropped");
    }
    std::lock_guard<std::mutex> guard(mutex);
    stats.written += kept;
    stats.dropped += dropped;
}

bool EventSpool::TrySend() {
    std::size_t want = options.batchBytes;
    std::string chunk;
    std::size_t end = 0;
    std::size_t lines = 0;
    for (;;) {
        const std::size_t available = static_cast<std::size_t>(std::min<std::uintmax_t>(want, size - cursor));
        chunk = ReadAt(fd, cursor, available);
        end = 0;
        lines = 0;
        // Finds the end of the last whole line within the record limit. With six 8-byte lines and
        // batchRecords 4 it stops at end = 32; the other 16 bytes wait for the next post.
        for (std::size_t at = chunk.find('\n'); at != std::string::npos && lines < options.batchRecords;
             at = chunk.find('\n', at + 1)) {
            end = at + 1;
            ++lines;
        }
        // One record longer than a batch goes alone.
        if (lines > 0 || available >= size - cursor) {
            break;
        }
        // With the default batchBytes, a 200000-byte record needs want to grow from 65536 through
        // 131072 to 262144 before its line end is found.
        want *= 2;
    }
    if (lines == 0) {
        return false;
    }
    chunk.resize(end);

    HttpRequest request;
    request.url = options.collectorUrl;
    request.method = "POST";
    request.body = std::move(chunk);
    request.headers = options.headers;
    request.headers.emplace_back("Content-Type: application/x-ndjson");
    request.timeout = options.requestTimeout;
    request.cancelled = [this] { return abandon.load(); };
    const HttpResponse response = PerformHttp(request);
    if (abandon) {
        return false;
    }

    const auto now = std::chrono::steady_clock::now();
    if (response.Ok() || PermanentlyRefused(response.status)) {
        // A refused batch is passed over too, or it would block the records behind it. The offset
        // is stored after the response, so a crash in between repeats the batch instead of losing
        // it.
        cursor += end;
        WriteCursor();
        if (!response.Ok()) {
            Report(LogLevel::Error, "[Analytics] collector refused " + std::to_string(lines) +
                                        " records with status " + std::to_string(response.status) +
                                        "; they are dropped");
        } else if (failing) {
            Report(LogLevel::Info, "[Analytics] collector reachable again");
        }
        failing = false;
        backoff = std::chrono::milliseconds(0);
        nextAttempt = now;
        std::lock_guard<std::mutex> guard(mutex);
        (response.Ok() ? stats.delivered : stats.dropped) += lines;
        return response.Ok();
    }

    // With the defaults the waits run 500, 1000, 2000 ms and so on to 32000, then 60000 instead of
    // 64000.
    backoff = backoff.count() == 0 ? options.retryInitial : std::min(backoff * 2, options.retryMax);
    // The collector's own wait may exceed retryMax: 120 seconds give 120000 ms.
    if (response.retryAfterSeconds > 0) {
        backoff = std::max(backoff, std::chrono::milliseconds(response.retryAfterSeconds * 1000));
    }
    nextAttempt = now + backoff;
    if (!failing) {
        const std::string why =
            response.error.empty() ? "status " + std::to_string(response.status) : response.error;
        Report(LogLevel::Warning,
               "[Analytics] collector not reachable (" + why + "); records are kept and sent later");
    }
    failing = true;
    std::lock_guard<std::mutex> guard(mutex);
    ++stats.failedPosts;
    return false;
}

void EventSpool::Maintain() {
    if (fd < 0) {
        return;
    }
    if (options.collectorUrl.empty()) {
        if (size <= options.maxFileBytes) {
            return;
        }
        // Local only: keep one older file beside the current one.
        const std::filesystem::path older = options.file.string() + ".1";
        ::close(fd);
        std::error_code error;
        std::filesystem::rename(options.file, older, error);
        fd = ::open(options.file.c_str(), O_RDWR | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
        size = 0;
        cursor = 0;
        WriteCursor();
        return;
    }
    // Empty the file first: a crash before the new offset is stored leaves an offset past the end,
    // which the next spool reads as "start again" on an empty file.
    if (cursor == size && size >= options.compactBytes && ::ftruncate(fd, 0) == 0) {
        size = 0;
        cursor = 0;
        WriteCursor();
    }
}

void EventSpool::WriteCursor() {
    const std::filesystem::path temp = cursorFile.string() + ".tmp";
    const durable::Result result = durable::ReplaceFile(temp, cursorFile, std::to_string(cursor));
    // A failure only warns: this spool goes on from the cursor in memory, and only a later one
    // would start from the older stored offset.
    if (!result) {
        Report(LogLevel::Warning, "[Analytics] " + cursorFile.string() + ": " + result.step + " failed (" +
                                      ErrnoText(result.error) + "); some records may be sent twice");
    }
}

} // namespace engine::net
