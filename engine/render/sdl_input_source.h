#pragma once
// Input from the window's SDL event queue: the left mouse button or the first finger is the
// primary pointer (later fingers are ignored while it is down), keys by their position on the
// keyboard. Closing the window, or the app going to the background on a phone, asks the app to
// quit, which runs the quit path that saves. F11 toggles fullscreen; a resize tells the Input
// service the new screen size.
#include <cstdint>

#include "engine/input/input_source.h"
#include "engine/math/vector.h"

namespace cb {

class Window;

class SdlInputSource : public InputSource {
 public:
  explicit SdlInputSource(Window& window);

  void Feed(Input& input, const FrameStamp& next) override;
  bool QuitRequested() const override { return quit_; }

 private:
  // Window coordinates (y down) to screen pixels (y up, drawable size).
  Vec2 ToScreen(float windowX, float windowY) const;

  Window& window_;
  bool quit_ = false;
  int64_t finger_ = -1;  // the touch that is the pointer, while down
};

}  // namespace cb
