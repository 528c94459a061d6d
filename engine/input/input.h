#pragma once
// Input: the primary pointer (the mouse, or the first touch) and the keyboard, as the game
// reads them during a frame. Get it with `scene.Service<cb::Input>()`.
//
// Sources push events before a frame runs (see input_source.h); they belong to the frame
// about to run, and what was pushed is what every callback and service of that frame sees,
// whatever their order. A press is "down" in exactly that one frame: the flags are kept as
// frame numbers, so nothing has to clear them and a read after the frame still describes it.
//
// Screen space: pixels, origin at the bottom-left corner, x right, y up.
#include <array>
#include <bitset>
#include <functional>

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
  bool PointerDown() const { return pointerDownFrame_ == CurrentFrame(); }
  // Is down now, or went down during this frame: the frame of a press always sees it held,
  // even when the release came in the same frame (a quick tap), so a press is never lost.
  bool PointerHeld() const { return pointerHeld_ || PointerDown(); }
  // Came up during this frame.
  bool PointerUp() const { return pointerUpFrame_ == CurrentFrame(); }
  // Last known position in screen pixels (origin bottom-left, y up).
  Vec2 PointerPosition() const { return pointerPosition_; }

  // Keyboard -------------------------------------------------------------------------------
  // Same rules as the pointer, per key.
  bool KeyDown(Key k) const { return keyDownFrame_[Index(k)] == CurrentFrame(); }
  bool KeyHeld(Key k) const { return keysHeld_.test(Index(k)) || KeyDown(k); }
  bool KeyUp(Key k) const { return keyUpFrame_[Index(k)] == CurrentFrame(); }

  // Screen -----------------------------------------------------------------------------------
  int screenWidth() const { return screenWidth_; }
  int screenHeight() const { return screenHeight_; }
  Vec2 screenSize() const { return {static_cast<float>(screenWidth_), static_cast<float>(screenHeight_)}; }
  // Sizes below one pixel are raised to one.
  void SetScreenSize(int width, int height);

  // Feeding (sources only) -------------------------------------------------------------------
  // Between frames: the event goes into the next frame. A press while already down only
  // moves the pointer; a release while up is ignored (a window can report a release it never
  // saw the press of). Same for keys.
  void Push(const InputEvent& e);
  // Sees every event pushed, before the rules above apply (a recording keeps them all); empty
  // to stop.
  void SetPushObserver(std::function<void(const InputEvent&)> observer) { observer_ = std::move(observer); }

 private:
  static size_t Index(Key k) { return static_cast<size_t>(k); }
  long long CurrentFrame() const;
  long long NextFrame() const { return CurrentFrame() + 1; }

  static constexpr long long kNever = -1;
  long long pointerDownFrame_ = kNever;
  long long pointerUpFrame_ = kNever;
  bool pointerHeld_ = false;
  Vec2 pointerPosition_;
  std::array<long long, kKeyCount> keyDownFrame_ = Never();
  std::array<long long, kKeyCount> keyUpFrame_ = Never();
  std::bitset<kKeyCount> keysHeld_;
  static std::array<long long, kKeyCount> Never() {
    std::array<long long, kKeyCount> a;
    a.fill(kNever);
    return a;
  }
  std::function<void(const InputEvent&)> observer_;
  int screenWidth_ = kDefaultScreenWidth;
  int screenHeight_ = kDefaultScreenHeight;
};

}  // namespace cb
