#pragma once
// The scene's UI service: walks the canvases in drawing order for hit tests and drawing, and
// clicks buttons. Each frame, before the components' updates, a press of the primary pointer
// (from the Input service) clicks the button under it, and a pad's A button or Enter clicks
// the default button on show. Both work while the game is paused: the pause screen is UI.
//
// Drawing order, which is also "topmost": world-space canvases first, then screen-space ones
// by sorting order (ties: creation order); inside a canvas, depth first in child order, so
// later siblings lie on top. Hit tests see screen-space canvases only.
#include <functional>

#include "engine/core/asset.h"
#include "engine/core/ref.h"
#include "engine/core/service.h"
#include "engine/math/vector.h"
#include "engine/ui/font_asset.h"
#include "engine/ui/ui_draw_list.h"

namespace cb {

class UICanvas;
class UIGraphic;
class UIButton;

class UISystem : public SceneService {
 public:
  explicit UISystem(Scene& scene) : SceneService(scene) {}

  // The font of texts that name none (the app sets the shipped DejaVu Sans).
  AssetRef<FontAsset> defaultFont;

  // The topmost graphic under a screen point that takes the pointer: active and enabled, a
  // raycast target, under groups that all block raycasts. Group alpha does not matter: a
  // screen fading out keeps blocking until its fade ends and clears the flag.
  UIGraphic* HitTest(Vec2 screen) const;
  bool IsPointerOverUI(Vec2 screen) const { return HitTest(screen) != nullptr; }
  // The button a press at this point would click (the hit graphic's nearest button on itself
  // or above it, when it and its groups are interactable), or nullptr.
  UIButton* ButtonAt(Vec2 screen) const;
  // Clicks the button under the point; returns whether one was clicked.
  bool Press(Vec2 screen);
  // The topmost default button (UIButton::isDefault) that a press at its own centre would
  // click, or nullptr.
  UIButton* DefaultButton() const;

  // Every text is drawn at this multiple of its font size (the player's text size setting).
  float textScale = 1;

  // `worldCanvasShown`, when given, leaves out the world-space canvases it turns down.
  void BuildDrawList(UIDrawList& out, const std::function<bool(const UICanvas&)>& worldCanvasShown = {}) const;

  void FrameBegin() override;
};

}  // namespace cb
