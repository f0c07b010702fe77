#pragma once

#include <array>
#include <atomic>
#include <cstddef>

namespace engine {

/// A fixed-size lock-free queue for one producer thread and one consumer thread. The producer
/// stages items with TryPush and makes them visible together with Commit, so a consumer sees a
/// whole batch or none of it. Neither side locks or allocates.
template <class T, std::size_t Capacity> class SpscRing {
    static_assert((Capacity & (Capacity - 1)) == 0, "Capacity must be a power of two");

public:
    /// Producer: stages `item`; false when the ring is full (nothing staged).
    bool TryPush(const T& item) {
        if (staged - head.load(std::memory_order_acquire) == Capacity) {
            return false;
        }
        items[staged & (Capacity - 1)] = item;
        ++staged;
        return true;
    }
    /// Producer: publishes every staged item.
    void Commit() { tail.store(staged, std::memory_order_release); }

    /// Consumer: takes the oldest published item; false when there is none.
    bool TryPop(T& out) {
        const std::size_t h = head.load(std::memory_order_relaxed);
        if (h == tail.load(std::memory_order_acquire)) {
            return false;
        }
        out = items[h & (Capacity - 1)];
        head.store(h + 1, std::memory_order_release);
        return true;
    }

private:
    std::array<T, Capacity> items{};
    alignas(64) std::atomic<std::size_t> head{0}; // consumer's next read
    alignas(64) std::atomic<std::size_t> tail{0}; // published end
    alignas(64) std::size_t staged = 0;           // producer only
};

} // namespace engine
