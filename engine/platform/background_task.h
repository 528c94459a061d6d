#pragma once
// Work handed off the main thread. The shipped browser build is single-threaded, so any static
// host serves it (threads need cross-origin isolation headers from the host; tools/web
// --threads builds that variant): there the work runs at once, inside the call, and the
// future is ready when the call returns. Callers read
// the result when it is ready, never sooner, so both builds see results at the same frames
// whenever the work is done within a frame.
#include <algorithm>
#include <future>
#include <type_traits>
#include <utility>

namespace cb {

#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
inline constexpr bool kThreadsAvailable = false;
#else
inline constexpr bool kThreadsAvailable = true;
#endif

template <typename Work>
std::future<std::invoke_result_t<Work>> RunInBackground(Work&& work) {
  if constexpr (kThreadsAvailable) {
    return std::async(std::launch::async, std::forward<Work>(work));
  } else {
    std::packaged_task<std::invoke_result_t<Work>()> task(std::forward<Work>(work));
    auto result = task.get_future();
    task();
    return result;
  }
}

// The threads one job may use: what it asks for where there are threads, else 1.
inline int WorkerThreadLimit(int wanted) { return kThreadsAvailable ? std::max(1, wanted) : 1; }

}  // namespace cb
