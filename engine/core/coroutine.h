#pragma once
// The C++20 coroutine library types under one name. The browser build's C++ library (libc++
// 13) has them only as the coroutines TS, in <experimental/coroutine>; the compiler accepts
// either, and the routines are written once against these names.
#if __has_include(<coroutine>)
#include <coroutine>
namespace cb::coro {
using std::coroutine_handle;
using std::suspend_always;
}  // namespace cb::coro
#else
#include <experimental/coroutine>
namespace cb::coro {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
}  // namespace cb::coro
#endif
