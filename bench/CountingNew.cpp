// The global operator new and delete, replaced in the bench build only, to count allocations and
// the bytes live. With LANEFIRE_ALLOC_TRACE=1 in the environment it also records, while the bench
// asks it to, where allocations come from and prints the most frequent call stacks at exit. With
// LANEFIRE_BIG_ALLOCS=BYTES it prints, as they happen, the call stack of every allocation of at least
// that many bytes and the bytes then live: what makes up the heap's peak.
#include "app/BenchFigures.h"

#include <execinfo.h>
#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <new>

namespace {

// Start-up allocates from several loader threads at once, and counters they all write would make
// every allocation wait for the others' cache line (a third of the main thread's start-up went
// there). So each thread counts in a slot of its own, one cache line each, and a reading sums the
// slots; threads past the table share its last slot. Bytes are added to the shared live total a
// batch at a time (at least `batchBytes` either way, and what is left when a thread ends), so the
// live and peak figures are within `batchBytes` per running thread of the exact ones; the count
// of allocations is exact.
constexpr int counterSlots = 256;
constexpr std::int64_t batchBytes = 64 * 1024;
struct alignas(64) CounterSlot {
    std::atomic<std::uint64_t> allocations{0};
    std::atomic<std::int64_t> pendingBytes{0};
};
CounterSlot counterTable[counterSlots];
std::atomic<int> slotsTaken{0};
thread_local CounterSlot* mySlot = nullptr;
alignas(64) std::atomic<std::int64_t> live{0};
alignas(64) std::atomic<std::int64_t> peak{0};

// Moves a slot's batch into the live total (and the peak).
std::int64_t Flush(CounterSlot& slot) {
    const std::int64_t moved = slot.pendingBytes.exchange(0, std::memory_order_relaxed);
    const std::int64_t now = live.fetch_add(moved, std::memory_order_relaxed) + moved;
    std::int64_t seen = peak.load(std::memory_order_relaxed);
    while (now > seen && !peak.compare_exchange_weak(seen, now, std::memory_order_relaxed)) {
    }
    return now;
}

// A thread that ends hands its batch over, so bytes it allocated and another thread frees do not
// stay counted apart.
struct FlushAtExit {
    ~FlushAtExit() {
        if (mySlot) {
            Flush(*mySlot);
        }
    }
};
thread_local FlushAtExit flushAtExit;

CounterSlot& MySlot() {
    if (!mySlot) {
        mySlot =
            &counterTable[std::min(slotsTaken.fetch_add(1, std::memory_order_relaxed), counterSlots - 1)];
        (void)&flushAtExit; // registers the hand-over for this thread's end
    }
    return *mySlot;
}

// Adds `bytes` (negative when freed) to this thread's batch, and the batch to the live total once
// it is big enough; returns the live total as last flushed.
std::int64_t AddBytes(std::int64_t bytes) {
    CounterSlot& slot = MySlot();
    const std::int64_t pending = slot.pendingBytes.fetch_add(bytes, std::memory_order_relaxed) + bytes;
    if (pending < batchBytes && pending > -batchBytes) {
        return live.load(std::memory_order_relaxed);
    }
    return Flush(slot);
}

std::uint64_t Allocations() {
    std::uint64_t sum = 0;
    const int used = std::min(slotsTaken.load(std::memory_order_relaxed), counterSlots);
    for (int i = 0; i < used; ++i) {
        sum += counterTable[i].allocations.load(std::memory_order_relaxed);
    }
    return sum;
}

// Call stacks are kept in a fixed table, so recording one never allocates.
constexpr int depth = 14;
constexpr int slots = 2048;
struct Site {
    std::uint64_t hash = 0;
    std::uint64_t count = 0;
    std::uint64_t kept = 0; // the count at the last Keep
    int frames = 0;
    void* stack[depth] = {};
};
Site sites[slots];
bool traceWanted = false;
std::size_t bigAllocation = 0; // 0: not reported
std::atomic<bool> tracing{false};
thread_local bool inTrace = false;

void Record() {
    if (!tracing.load(std::memory_order_relaxed) || inTrace) {
        return;
    }
    inTrace = true;
    void* stack[depth];
    const int frames = backtrace(stack, depth);
    std::uint64_t hash = 1469598103934665603ull;
    for (int i = 2; i < frames; ++i) {
        hash = (hash ^ reinterpret_cast<std::uintptr_t>(stack[i])) * 1099511628211ull;
    }
    for (int probe = 0; probe < slots; ++probe) {
        Site& site = sites[(hash + std::uint64_t(probe)) % slots];
        if (site.count == 0 || site.hash == hash) {
            if (site.count == 0) {
                site.hash = hash;
                site.frames = frames;
                std::copy(stack, stack + frames, site.stack);
            }
            ++site.count;
            break;
        }
    }
    inTrace = false;
}

void PrintSites() {
    if (!traceWanted) {
        return;
    }
    for (int shown = 0; shown < 25; ++shown) {
        Site* top = nullptr;
        for (Site& site : sites) {
            if (site.count > 0 && (!top || site.count > top->count)) {
                top = &site;
            }
        }
        if (!top) {
            break;
        }
        std::fprintf(stderr, "--- %llu allocations from:\n", static_cast<unsigned long long>(top->count));
        // From the allocating function itself: frame 0 is the counting allocator, into which the
        // recording is inlined (skipping two hid the caller that allocated).
        backtrace_symbols_fd(top->stack + 1, top->frames - 1, STDERR_FILENO);
        top->count = 0;
    }
}

void* Allocate(std::size_t size, std::size_t alignment = 0) {
    void* p = alignment > alignof(std::max_align_t)
                  ? std::aligned_alloc(alignment, (size + alignment - 1) / alignment * alignment)
                  : std::malloc(size ? size : 1);
    if (!p) {
        throw std::bad_alloc();
    }
    MySlot().allocations.fetch_add(1, std::memory_order_relaxed);
    const std::int64_t now = AddBytes(static_cast<std::int64_t>(malloc_usable_size(p)));
    Record();
    if (bigAllocation && size >= bigAllocation && !inTrace) {
        inTrace = true;
        std::fprintf(stderr, "--- %zu bytes, %lld live, from:\n", size, static_cast<long long>(now));
        void* stack[depth];
        backtrace_symbols_fd(stack + 1, backtrace(stack, depth) - 1, STDERR_FILENO);
        inTrace = false;
    }
    return p;
}

void Free(void* p) noexcept {
    if (p) {
        AddBytes(-static_cast<std::int64_t>(malloc_usable_size(p)));
        std::free(p);
    }
}

// Installed before main: the counters' storage in BenchFigures is constant-initialized.
const bool installed = [] {
    traceWanted = std::getenv("LANEFIRE_ALLOC_TRACE") != nullptr;
    if (const char* big = std::getenv("LANEFIRE_BIG_ALLOCS")) {
        bigAllocation = std::strtoull(big, nullptr, 10);
    }
    if (traceWanted || bigAllocation) {
        void* warm[1];
        backtrace(warm, 1); // loads the unwinder now rather than inside a traced allocation
        std::atexit(PrintSites);
    }
    lanefire::AllocationCounters c;
    c.count = [] { return Allocations(); };
    c.liveBytes = [] {
        return static_cast<std::uint64_t>(std::max<std::int64_t>(live.load(std::memory_order_relaxed), 0));
    };
    c.peakBytes = [] {
        return static_cast<std::uint64_t>(std::max<std::int64_t>(peak.load(std::memory_order_relaxed), 0));
    };
    c.resetPeak = [] { peak.store(live.load(std::memory_order_relaxed), std::memory_order_relaxed); };
    c.trace = [](bool on) { tracing.store(on && traceWanted, std::memory_order_relaxed); };
    c.traceKeep = [] {
        for (Site& site : sites) {
            site.kept = site.count;
        }
    };
    c.traceRewind = [] {
        for (Site& site : sites) {
            site.count = site.kept;
        }
    };
    lanefire::SetAllocationCounters(c);
    return true;
}();

} // namespace

void* operator new(std::size_t size) {
    return Allocate(size);
}
void* operator new[](std::size_t size) {
    return Allocate(size);
}
void* operator new(std::size_t size, std::align_val_t a) {
    return Allocate(size, std::size_t(a));
}
void* operator new[](std::size_t size, std::align_val_t a) {
    return Allocate(size, std::size_t(a));
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return Allocate(size);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return Allocate(size);
    } catch (...) {
        return nullptr;
    }
}
void operator delete(void* p) noexcept {
    Free(p);
}
void operator delete[](void* p) noexcept {
    Free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    Free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    Free(p);
}
void operator delete(void* p, std::align_val_t) noexcept {
    Free(p);
}
void operator delete[](void* p, std::align_val_t) noexcept {
    Free(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
    Free(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept {
    Free(p);
}
