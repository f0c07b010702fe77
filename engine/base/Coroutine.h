#pragma once

// The coroutine library under one name: the standard header where the library has it, else the
// earlier technical-specification header (libc++ before 16, as in the browser build).
#if __has_include(<coroutine>)
#include <coroutine>
namespace engine::coro {
template <class Promise = void> using handle = std::coroutine_handle<Promise>;
using std::suspend_always;
using std::suspend_never;
} // namespace engine::coro
#else
#include <experimental/coroutine>
namespace engine::coro {
template <class Promise = void> using handle = std::experimental::coroutine_handle<Promise>;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
} // namespace engine::coro
#endif
