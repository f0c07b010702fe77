// The global operator new and delete, replaced in the bench build only, to count allocations and
// the bytes live. With LANEFIRE_ALLOC_TRACE=1 in the environment it also records, while the bench
// asks it to, where allocations come from and prints the most frequent call stacks at exit. With
// LANEFIRE_BIG_ALLOCS=BYTES it prints, as they happen, the call stack of every allocation of at least
// that many bytes and the bytes then live: what makes up the heap's peak.
#include "app/BenchFigures.h"

#include <execinfo.h>
#include <malloc.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <new>

namespace {

// Each on its own cache line: start-up allocates from several loader threads at once, and
// counters sharing a line would make every allocation wait for the others.
alignas(64) std::atomic<std::uint64_t> allocations{0};
alignas(64) std::atomic<std::uint64_t> live{0};
alignas(64) std::atomic<std::uint64_t> peak{0};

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
        backtrace_symbols_fd(top->stack + 2, top->frames - 2, STDERR_FILENO);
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
    allocations.fetch_add(1, std::memory_order_relaxed);
    const std::size_t usable = malloc_usable_size(p);
    const std::uint64_t now = live.fetch_add(usable, std::memory_order_relaxed) + usable;
    std::uint64_t seen = peak.load(std::memory_order_relaxed);
    while (now > seen && !peak.compare_exchange_weak(seen, now, std::memory_order_relaxed)) {
    }
    Record();
    if (bigAllocation && size >= bigAllocation && !inTrace) {
        inTrace = true;
        std::fprintf(stderr, "--- %zu bytes, %llu live, from:\n", size, static_cast<unsigned long long>(now));
        void* stack[depth];
        backtrace_symbols_fd(stack + 1, backtrace(stack, depth) - 1, STDERR_FILENO);
        inTrace = false;
    }
    return p;
}

void Free(void* p) noexcept {
    if (p) {
        live.fetch_sub(malloc_usable_size(p), std::memory_order_relaxed);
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
    c.count = [] { return allocations.load(std::memory_order_relaxed); };
    c.liveBytes = [] { return live.load(std::memory_order_relaxed); };
    c.peakBytes = [] { return peak.load(std::memory_order_relaxed); };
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
