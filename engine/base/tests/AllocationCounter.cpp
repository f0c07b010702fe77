#include "engine/base/tests/AllocationCounter.h"

#include <atomic>
#include <cstdlib>
#include <new>

// Kept in a file of its own: inlined next to other code, the replaced pair trips GCC's
// new/delete matching warning.
namespace {
std::atomic<int> armed{0};
std::atomic<std::size_t> allocations{0};
} // namespace

void* operator new(std::size_t size) {
    if (armed.load(std::memory_order_relaxed) > 0) {
        allocations.fetch_add(1, std::memory_order_relaxed);
    }
    if (void* p = std::malloc(size ? size : 1)) {
        return p;
    }
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    return operator new(size);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}

AllocationCounter::AllocationCounter() : start(allocations.load()) {
    ++armed;
}
AllocationCounter::~AllocationCounter() {
    --armed;
}
std::size_t AllocationCounter::Count() const {
    return allocations.load() - start;
}
