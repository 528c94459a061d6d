#pragma once
// The browser's signs that the page may go away: the tab or the phone's browser goes to the
// background (visibilitychange to hidden), or the page is being left or closed (pagehide). A
// hidden page may be closed without another event, so what must survive is written at once.
// On the desktop there are none: closing the window or a signal quits through the save.
#include <functional>

namespace cb {

class PageLifecycle {
 public:
  // `onHidden` runs on every hide and on pagehide; `onShown` when the page is visible again.
  PageLifecycle(std::function<void()> onHidden, std::function<void()> onShown);
  ~PageLifecycle();
  PageLifecycle(const PageLifecycle&) = delete;
  PageLifecycle& operator=(const PageLifecycle&) = delete;

  void Hidden() const { onHidden_(); }
  void Shown() const { onShown_(); }

 private:
  std::function<void()> onHidden_;
  std::function<void()> onShown_;
};

}  // namespace cb
