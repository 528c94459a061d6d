#pragma once
// Who calls the next frame. A browser page must never block: the browser calls it once per
// display frame (requestAnimationFrame) and stops calling while the tab is hidden. On the
// desktop nobody does, and the app runs its own loop.
#include <functional>

namespace cb {

// In the browser: hands `frame` to the page's animation-frame callback and returns true at
// once. `frame` gets the callback's time stamp in seconds and returns false after the last
// frame; then `done` runs once. What they use must outlive this call (hold it on the heap).
// On the desktop: does nothing and returns false.
bool HandFramesToBrowser(std::function<bool(double nowSeconds)> frame, std::function<void()> done);

}  // namespace cb
