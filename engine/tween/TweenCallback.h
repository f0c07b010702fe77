/*
 * Type-erased storage for one move-only callable. Assign places the callable in the inline buffer
 * or on the heap, then points ops at a static table of functions made for its exact type; calls,
 * moves and destruction all go through that table. A null ops means empty, and a non-null heap
 * means the callable lives outside the buffer. Take expects an empty destination, so assignment
 * calls Reset first.
 */
#pragma once

#include <cstddef>
#include <functional>
#include <new>
#include <type_traits>
#include <utility>

namespace engine::detail {

template <class Signature> class TweenCallback;

template <class T> inline constexpr bool IsStdFunction = false;
template <class S> inline constexpr bool IsStdFunction<std::function<S>> = true;

/// A callable kept inside the tween's slot: captures up to `Capacity` bytes (a handle, a few
/// pointers, a std::function) cost no allocation, so starting a tween on every hit stays off the
/// heap. Larger callables go to the heap. Move-only; empty when default-made.
template <class R, class... Args> class TweenCallback<R(Args...)> {
public:
    static constexpr std::size_t Capacity = 48;

    TweenCallback() = default;
    TweenCallback(std::nullptr_t) {}
    // The same-type exclusion keeps this template from capturing a TweenCallback argument and
    // wrapping one callback inside another.
    template <class F>
    requires(!std::is_same_v<std::decay_t<F>, TweenCallback> &&
             std::is_invocable_r_v<R, std::decay_t<F>&, Args...>) TweenCallback(F&& f) {
        Assign(std::forward<F>(f));
    }
    TweenCallback(TweenCallback&& other) noexcept { Take(other); }
    TweenCallback& operator=(TweenCallback&& other) noexcept {
        if (this != &other) {
            Reset();
            Take(other);
        }
        return *this;
    }
    TweenCallback& operator=(std::nullptr_t) {
        Reset();
        return *this;
    }
    template <class F>
    requires(!std::is_same_v<std::decay_t<F>, TweenCallback> &&
             std::is_invocable_r_v<R, std::decay_t<F>&, Args...>) TweenCallback&
    operator=(F&& f) {
        Reset();
        Assign(std::forward<F>(f));
        return *this;
    }
    TweenCallback(const TweenCallback&) = delete;
    TweenCallback& operator=(const TweenCallback&) = delete;
    ~TweenCallback() { Reset(); }

    explicit operator bool() const { return ops != nullptr; }
    // Must not be called while empty: ops is dereferenced unchecked, so callers test the bool
    // conversion first, as TweenManager::Finish does.
    R operator()(Args... args) const { return ops->call(Target(), std::forward<Args>(args)...); }

private:
    struct Ops {
        R (*call)(void* target, Args... args);
        void (*move)(void* from, void* to); // null for callables kept on the heap
        void (*destroy)(void* target, bool onHeap);
    };

    // The nothrow move is required because Take is noexcept and moves inline callables between
    // buffers. With 8-byte pointers, a lambda capturing six takes 48 bytes and fits; a seventh
    // makes 56 and goes to the heap.
    template <class F>
    static constexpr bool
        Inline = sizeof(F) <= Capacity &&
                 alignof(F) <= alignof(std::max_align_t) && std::is_nothrow_move_constructible_v<F>;

    template <class F> static const Ops* OpsFor() {
        static constexpr Ops ops{
            [](void* t, Args... args) -> R { return (*static_cast<F*>(t))(std::forward<Args>(args)...); },
            Inline<F> ? +[](void* from, void* to) {
                ::new (to) F(std::move(*static_cast<F*>(from)));
                // Moving also ends the source's life, so Take only has to clear the source's ops,
                // without calling destroy.
                static_cast<F*>(from)->~F();
            }
                      : nullptr,
            [](void* t, bool onHeap) {
                if (onHeap) {
                    delete static_cast<F*>(t);
                } else {
                    static_cast<F*>(t)->~F();
                }
            }};
        return &ops;
    }

    template <class F> void Assign(F&& f) {
        using D = std::decay_t<F>;
        // A null pointer or an empty std::function leaves this object empty, so the bool
        // conversion reports false instead of hiding a target that cannot be called.
        if constexpr (std::is_pointer_v<D> || std::is_member_pointer_v<D> || IsStdFunction<D>) {
            if (f == nullptr) {
                return;
            }
        }
        if constexpr (Inline<D>) {
            ::new (static_cast<void*>(storage)) D(std::forward<F>(f));
        } else {
            heap = new D(std::forward<F>(f));
        }
        // Set last: if constructing the callable throws, ops is still null and Reset will not
        // destroy something that was never built.
        ops = OpsFor<D>();
    }
    void Take(TweenCallback& other) noexcept {
        ops = other.ops;
        if (!ops) {
            return;
        }
        if (ops->move) {
            ops->move(other.storage, storage);
        } else {
            // Heap callables change owner by pointer alone; the object itself stays put and is not
            // moved.
            heap = other.heap;
        }
        other.ops = nullptr;
        other.heap = nullptr;
    }
    void Reset() {
        if (ops) {
            // Cleared before the callable dies, so a destructor that reaches back sees it empty.
            const Ops* was = ops;
            void* target = Target();
            const bool onHeap = heap != nullptr;
            ops = nullptr;
            heap = nullptr;
            was->destroy(target, onHeap);
        }
    }
    // The const_cast lets the const call operator run callables that change their own captures.
    void* Target() const { return heap ? heap : const_cast<unsigned char*>(storage); }

    // Left uninitialised; it holds a live object only while ops is set and heap is null.
    alignas(std::max_align_t) unsigned char storage[Capacity];
    void* heap = nullptr;
    const Ops* ops = nullptr;
};

} // namespace engine::detail
