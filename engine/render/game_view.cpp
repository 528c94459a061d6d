/*
 * Takes a scene to the window in one frame: Render passes the drawable size to the input, builds
 * the draw list and hands it to the GL renderer, and Present swaps the result in. Screenshot reads
 * the framebuffer, so it belongs between the two.
 */
#include "engine/render/game_view.h"

#include <iostream>

#include "engine/core/scene.h"
#include "engine/input/input.h"
#include "engine/render/gl_renderer.h"
#include "engine/render/screenshot.h"
#include "engine/ui/ui_system.h"

namespace cb {

GameView::GameView(const WindowOptions& options)
    : window_(std::make_unique<Window>(options)), renderer_(std::make_unique<GlRenderer>()) {}

GameView::~GameView() {
  renderer_.reset();  // GL objects go while the context is still there
}

void GameView::Render(Scene& scene) {
  Vec2 size = window_->drawableSize();
  // The UI and the pointer share one screen: the window's drawable pixels.
  scene.Service<Input>().SetScreenSize(static_cast<int>(size.x), static_cast<int>(size.y));
  UISystem& ui = scene.Service<UISystem>();
  if (!ui.defaultFont && !fontLooked_ && scene.hasAssets()) {
    // Set before the load, so a missing font is reported once and not every frame.
    fontLooked_ = true;
    try {
      ui.defaultFont = scene.assets().Load<FontAsset>("fonts/DejaVuSans.ttf");
    } catch (const std::exception& e) {
      std::cerr << "cagebreak: " << e.what() << " (texts without a font stay blank)\n";
    }
  }
  // The builder and list are members, so their storage is reused between frames.
  builder_.Build(scene, size, list_);
  renderer_->Render(list_, static_cast<int>(size.x), static_cast<int>(size.y));
}

RgbaImage GameView::Screenshot() {
  Vec2 size = window_->drawableSize();
  return ReadFramebuffer(static_cast<int>(size.x), static_cast<int>(size.y));
}

void GameView::Present() { window_->Swap(); }

}  // namespace cb
