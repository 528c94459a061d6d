#pragma once
// Input from the window's SDL event queue: the left mouse button or the first finger is the
// primary pointer (later fingers are ignored while it is down), keys by their position on the
// keyboard. Closing the window, or the app going to the background on a phone, asks the app to
// quit, which runs the quit path that saves. F11 toggles fullscreen; a resize tells the Input
// service the new screen size; losing the keyboard focus is reported (the game pauses). Game
// pads come through SDL's game controller API, whatever their make: the left stick is the
// Input's stick, the south, east and menu buttons are the keys PadA, PadB and PadStart.
#include <cstdint>
#include <functional>

#include "engine/input/input_source.h"
#include "engine/math/vector.h"

union SDL_Event;

namespace cb {

class Window;

class SdlInputSource : public InputSource {
 public:
  explicit SdlInputSource(Window& window);
  ~SdlInputSource() override;

  void Feed(Input& input, const FrameStamp& next) override;
  bool QuitRequested() const override { return quit_; }
  // Sees every event first; an event it returns true for goes no further (a developer
  // overlay typing or clicking in its own windows). Quitting is never held back.
  void SetEventTap(std::function<bool(const SDL_Event&)> tap) { tap_ = std::move(tap); }

 private:
  // Window coordinates (y down) to screen pixels (y up, drawable size).
  Vec2 ToScreen(float windowX, float windowY) const;

  void PushStick(Input& input);

  Window& window_;
  bool quit_ = false;
  bool padsStarted_ = false;
  void* pad_ = nullptr;  // SDL_GameController, the one that steers
  Vec2 stickRaw_;        // SDL's axes, -1..1, y down
  int64_t finger_ = -1;  // the touch that is the pointer, while down
  std::function<bool(const SDL_Event&)> tap_;
};

}  // namespace cb
