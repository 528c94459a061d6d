#pragma once
// What a windowed run draws with: the window, the GL renderer and the draw list, rebuilt from
// the scene after every frame. Only made when a window is asked for.
#include <memory>
#include <string>

#include "engine/render/draw_list.h"
#include "engine/render/draw_list_builder.h"
#include "engine/render/screenshot.h"
#include "engine/render/window.h"

namespace cb {

class GlRenderer;
class Scene;

class GameView {
 public:
  // Opens the window; throws std::runtime_error (see Window) when it cannot.
  explicit GameView(const WindowOptions& options);
  ~GameView();

  Window& window() { return *window_; }
  // Draws the scene's current state into the back buffer (not yet shown). Texts that name no
  // font use the shipped fonts/DejaVuSans.ttf.
  void Render(Scene& scene);
  // What Render drew, read back; call before Present.
  RgbaImage Screenshot();
  void Present();
  const DrawList& lastDrawList() const { return list_; }

 private:
  std::unique_ptr<Window> window_;
  std::unique_ptr<GlRenderer> renderer_;
  DrawListBuilder builder_;
  DrawList list_;
  bool fontLooked_ = false;
};

}  // namespace cb
