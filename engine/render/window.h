#pragma once
// The game window: an SDL2 window with an OpenGL 3.3 core context, functions loaded through
// libepoxy. Opening one is always explicit (headless runs never do). Under
// SDL_VIDEODRIVER=offscreen SDL renders into EGL pbuffers, so a window works without a display.
#include <memory>
#include <string>

#include "engine/math/vector.h"

struct SDL_Window;

namespace cb {

struct WindowOptions {
  std::string title = "Cagebreak";
  int width = 540;  // portrait phone by default
  int height = 960;
  bool resizable = true;
  bool fullscreen = false;
  bool vsync = true;
  bool hidden = false;  // tests and screenshots of a run that nobody watches
  // An OpenGL ES 3.0 context instead of desktop GL 3.3 core: the phones' API, to check that
  // the shaders stay within it.
  bool gles = false;
};

class Window {
 public:
  // Throws std::runtime_error naming what failed (no display, no GL 3.3) and what to try.
  explicit Window(const WindowOptions& options);
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  // The drawable size in pixels (may differ from the window size on high-density screens).
  Vec2 drawableSize() const;
  // The size in window units (what WindowOptions asks for), to open at it again next time.
  int width() const;
  int height() const;
  void Swap();
  void SetFullscreen(bool on);
  bool fullscreen() const { return fullscreen_; }
  SDL_Window* sdl() const { return window_; }

 private:
  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;  // SDL_GLContext
  bool fullscreen_ = false;
};

}  // namespace cb
