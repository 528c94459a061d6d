/*
 * Opens an SDL window with an OpenGL context and owns both until destruction. The constructor
 * works in a fixed order: video subsystem, context attributes, window, context, then swap interval
 * and fullscreen. A failure in one of the first steps undoes what was already opened and throws.
 */
#include "engine/render/window.h"

#include <SDL.h>
#include "engine/platform/gl.h"

#include <stdexcept>

namespace cb {

namespace {
// Reads SDL's error text at the moment of the call and yields "what: SDL's text (fix)".
std::runtime_error SdlFailure(const std::string& what, const std::string& fix) {
  return std::runtime_error(what + ": " + SDL_GetError() + " (" + fix + ")");
}
}  // namespace

Window::Window(const WindowOptions& options) {
  // The app's own SIGINT/SIGTERM handlers quit through the save; SDL's would swallow them.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
    throw SdlFailure("cannot start SDL video",
                     "run under a display, xvfb-run, or SDL_VIDEODRIVER=offscreen; or pass --headless");
  // A build without desktop GL gets an ES context even if the options did not ask for one.
  const bool gles = options.gles || !kDesktopGlAvailable;
  // The attributes have to be set before SDL_CreateWindow, because SDL chooses the window's pixel
  // format from them.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, gles ? 0 : 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, gles ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);

  // With high density allowed, a window 540 units wide on a screen of scale 2 can have a drawable
  // 1080 pixels wide.
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
  if (options.resizable) flags |= SDL_WINDOW_RESIZABLE;
  if (options.hidden) flags |= SDL_WINDOW_HIDDEN;
  window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                             options.width, options.height, flags);
  if (!window_) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    throw SdlFailure("cannot open the game window", "check the display or use SDL_VIDEODRIVER=offscreen");
  }
  context_ = SDL_GL_CreateContext(window_);
  // A constructor that throws never reaches its destructor, so the window and the subsystem are
  // released by hand here.
  if (!context_) {
    SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    throw SdlFailure(gles ? "cannot create an OpenGL ES 3.0 context" : "cannot create an OpenGL 3.3 core context",
                     "the GL driver needs OpenGL 3.3; Mesa's llvmpipe (libgl1-mesa-dri) has it");
  }
  SDL_GL_MakeCurrent(window_, context_);
  // A driver that refuses the interval keeps its own; the main loop paces frames either way.
  SDL_GL_SetSwapInterval(options.vsync ? 1 : 0);
  if (options.fullscreen) SetFullscreen(true);
}

Window::~Window() {
  // The context goes before the window it was made for, and the subsystem last.
  if (context_) SDL_GL_DeleteContext(context_);
  if (window_) SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

Vec2 Window::drawableSize() const {
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(window_, &w, &h);
  return {static_cast<float>(w), static_cast<float>(h)};
}

int Window::width() const {
  int w = 0, h = 0;
  SDL_GetWindowSize(window_, &w, &h);
  return w;
}

int Window::height() const {
  int w = 0, h = 0;
  SDL_GetWindowSize(window_, &w, &h);
  return h;
}

void Window::Swap() { SDL_GL_SwapWindow(window_); }

// The flag changes only when SDL reports success, so fullscreen() keeps the old answer after a
// refused switch.
void Window::SetFullscreen(bool on) {
  // Desktop fullscreen keeps the display mode: no flicker, and the drawable size follows.
  if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0) fullscreen_ = on;
}

}  // namespace cb
