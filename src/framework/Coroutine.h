#pragma once
// The library side of C++20 coroutines: <coroutine>, or, where the standard library still
// offers it only under its earlier name (Emscripten's libc++), <experimental/coroutine>
// brought into std so that the same code compiles against both.
#if __has_include(<coroutine>)
#include <coroutine>
#else
#include <experimental/coroutine>
namespace std {
using std::experimental::coroutine_handle;
using std::experimental::coroutine_traits;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace std
#endif
