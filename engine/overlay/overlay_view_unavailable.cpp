// The browser build's stand-in: Dear ImGui is not built for wasm, so a --dev run is refused
// with the reason before its first frame.
#include <stdexcept>

#include "engine/overlay/dev_overlay.h"
#include "engine/overlay/overlay_view.h"

namespace cb {

struct OverlayView::Backend {};

OverlayView::OverlayView(Window&, DevOverlay& overlay) : overlay_(overlay) {
  (void)overlay_;  // the desktop view draws it; this one refuses before using it
  throw std::runtime_error("--dev: the developer overlay is not in the browser build; run the desktop game");
}
OverlayView::~OverlayView() = default;
bool OverlayView::HandleEvent(const SDL_Event&) { return false; }
void OverlayView::Draw() {}

}  // namespace cb
