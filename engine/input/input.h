#pragma once
// Input: the primary pointer (the mouse, or the first touch) and the keyboard, as the game
// reads them during a frame. Get it with `scene.Service<cb::Input>()`.
//
// Sources push events before a frame runs (see input_source.h); what they pushed is what
// every callback of that frame sees. The "this frame" flags are cleared when the frame ends,
// so a press is seen as "down" in exactly one frame whichever callback asks.
//
// Screen space: pixels, origin at the bottom-left corner, x right, y up.
#include <bitset>

#include "engine/core/service.h"
#include "engine/input/input_event.h"
#include "engine/input/key.h"
#include "engine/math/vector.h"

namespace cb {

class Input final : public SceneService {
 public:
  // A portrait phone screen; headless runs keep it, a window sets its own size.
  static constexpr int kDefaultScreenWidth = 540;
  static constexpr int kDefaultScreenHeight = 960;

  explicit Input(Scene& scene) : SceneService(scene) {}

  // Primary pointer --------------------------------------------------------------------
  // Went down during this frame.
  bool PointerDown() const { return pointerDown_; }
  // Is down now, or went down during this frame: the frame of a press always sees it held,
  // even when the release came in the same frame (a quick tap), so a press is never lost.
  bool PointerHeld() const { return pointerHeld_ || pointerDown_; }
  // Came up during this frame.
  bool PointerUp() const { return pointerUp_; }
  // Last known position in screen pixels (origin bottom-left, y up).
  Vec2 PointerPosition() const { return pointerPosition_; }

  // Keyboard -------------------------------------------------------------------------------
  // Same rules as the pointer, per key.
  bool KeyDown(Key k) const { return keysDown_.test(Index(k)); }
  bool KeyHeld(Key k) const { return keysHeld_.test(Index(k)) || keysDown_.test(Index(k)); }
  bool KeyUp(Key k) const { return keysUp_.test(Index(k)); }

  // Screen -----------------------------------------------------------------------------------
  int screenWidth() const { return screenWidth_; }
  int screenHeight() const { return screenHeight_; }
  Vec2 screenSize() const { return {static_cast<float>(screenWidth_), static_cast<float>(screenHeight_)}; }
  // Sizes below one pixel are raised to one.
  void SetScreenSize(int width, int height);

  // Feeding (sources only) -------------------------------------------------------------------
  // A press while already down only moves the pointer; a release while up is ignored (a
  // window can report a release it never saw the press of). Same for keys.
  void Push(const InputEvent& e);

  // Clears the "this frame" flags.
  void FrameEnd() override;

 private:
  static size_t Index(Key k) { return static_cast<size_t>(k); }

  bool pointerDown_ = false;
  bool pointerHeld_ = false;
  bool pointerUp_ = false;
  Vec2 pointerPosition_;
  std::bitset<kKeyCount> keysDown_, keysHeld_, keysUp_;
  int screenWidth_ = kDefaultScreenWidth;
  int screenHeight_ = kDefaultScreenHeight;
};

}  // namespace cb
