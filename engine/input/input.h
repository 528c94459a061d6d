#pragma once
// Input: the primary pointer (the mouse, or the first touch), the keyboard and a game pad, as
// the game reads them during a frame. Get it with `scene.Service<cb::Input>()`.
//
// Sources push events before a frame runs (see input_source.h); they belong to the frame
// about to run, and what was pushed is what every callback and service of that frame sees,
// whatever their order. A press is "down" in exactly that one frame: the flags are kept as
// frame numbers, so nothing has to clear them and a read after the frame still describes it.
//
// Pause (FrameTime::paused): the game's reads see nothing while the scene is paused; the
// pause and menu screens read through the "EvenPaused" calls. A press made while paused stays
// the menu's: the game does not see it held after the pause ends, and a release during the
// pause reaches the game in the first frame after it, so a held joystick never sticks.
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
  bool PointerDown() const { return Live() && game_.PointerDown(CurrentFrame()); }
  // Is down now, or went down during this frame: the frame of a press always sees it held,
  // even when the release came in the same frame (a quick tap), so a press is never lost.
  bool PointerHeld() const { return Live() && game_.PointerHeld(CurrentFrame()); }
  // Came up during this frame.
  bool PointerUp() const { return Live() && game_.PointerUp(CurrentFrame()); }
  // Last known position in screen pixels (origin bottom-left, y up).
  Vec2 PointerPosition() const { return pointerPosition_; }

  // Keyboard and pad buttons -----------------------------------------------------------------
  // Same rules as the pointer, per key.
  bool KeyDown(Key k) const { return Live() && game_.KeyDown(k, CurrentFrame()); }
  bool KeyHeld(Key k) const { return Live() && game_.KeyHeld(k, CurrentFrame()); }
  bool KeyUp(Key k) const { return Live() && game_.KeyUp(k, CurrentFrame()); }

  // A game pad's left stick, x right and y up, each -1..1 (zero with no pad, and while paused).
  Vec2 Stick() const { return Live() ? stick_ : Vec2{}; }

  // The same reads for the pause and menu screens, which work while the game is paused.
  bool PointerDownEvenPaused() const { return all_.PointerDown(CurrentFrame()); }
  bool KeyDownEvenPaused(Key k) const { return all_.KeyDown(k, CurrentFrame()); }

  // This frame's press belongs to a menu (the tap that paused the game): from now on the
  // game sees it neither down nor held, nor its release.
  void TakePointerPressFromGame();

  // The window lost the keyboard during this frame (seen paused or not).
  bool FocusLost() const { return focusLostFrame_ == CurrentFrame(); }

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

  // Hands the game the releases it missed while paused.
  void FrameBegin() override;

 private:
  static constexpr long long kNever = -1;
  static size_t Index(Key k) { return static_cast<size_t>(k); }

  // Presses and releases as one reader sees them.
  struct Buttons {
    long long pointerDownFrame = kNever;
    long long pointerUpFrame = kNever;
    bool pointerHeld = false;
    std::array<long long, kKeyCount> keyDownFrame = Never();
    std::array<long long, kKeyCount> keyUpFrame = Never();
    std::bitset<kKeyCount> keysHeld;

    bool PointerDown(long long f) const { return pointerDownFrame == f; }
    bool PointerHeld(long long f) const { return pointerHeld || PointerDown(f); }
    bool PointerUp(long long f) const { return pointerUpFrame == f; }
    bool KeyDown(Key k, long long f) const { return keyDownFrame[Index(k)] == f; }
    bool KeyHeld(Key k, long long f) const { return keysHeld.test(Index(k)) || KeyDown(k, f); }
    bool KeyUp(Key k, long long f) const { return keyUpFrame[Index(k)] == f; }
    void Apply(const InputEvent& e, long long frame);
    // Releases that came while this reader was not looking, handed over in a later frame.
    bool pointerReleaseOwed = false;
    std::bitset<kKeyCount> keyReleasesOwed;
    void Owe(const InputEvent& e);
    void PayOwedReleases(long long frame);
  };
  static std::array<long long, kKeyCount> Never() {
    std::array<long long, kKeyCount> a;
    a.fill(kNever);
    return a;
  }
  std::function<void(const InputEvent&)> observer_;

  long long CurrentFrame() const;
  long long NextFrame() const { return CurrentFrame() + 1; }
  bool Live() const;

  Buttons all_;   // everything that happened
  Buttons game_;  // what happened in frames that were not paused
  Vec2 pointerPosition_;
  Vec2 stick_;
  long long focusLostFrame_ = kNever;
  int screenWidth_ = kDefaultScreenWidth;
  int screenHeight_ = kDefaultScreenHeight;
};

}  // namespace cb
