#pragma once
// The developer overlay on screen, drawn with Dear ImGui over the game's frame. Dear ImGui
// suits a tool better than the game's own UI: the game's UI is made of scene objects (they
// would show up in the very tree being inspected, count in its figures and stop with its
// clock), and it has no text entry, scrolling lists, trees or graphs. Dear ImGui brings those,
// draws in one pass after ours with its own GL state, and takes SDL's events directly.
#include <memory>

union SDL_Event;

namespace cb {

class DevOverlay;
class Window;

class OverlayView {
 public:
  // Needs the window's GL context current (it makes its font texture and shaders).
  OverlayView(Window& window, DevOverlay& overlay);
  ~OverlayView();
  OverlayView(const OverlayView&) = delete;
  OverlayView& operator=(const OverlayView&) = delete;

  // F1 shows and hides the overlay. While it shows, events over its windows (and typing into
  // it) are its own; true means the game must not see the event.
  bool HandleEvent(const SDL_Event& event);
  // Draws the overlay over what is in the back buffer; nothing when it is hidden.
  void Draw();

 private:
  struct Backend;
  std::unique_ptr<Backend> backend_;
  DevOverlay& overlay_;
};

}  // namespace cb
