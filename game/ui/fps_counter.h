#pragma once
// The frame rate in a corner of the HUD, coloured to warn when it drops. It is measured from
// one single frame's scaled duration, not averaged, and rewritten every 0.15 s of game time,
// so a paused game (time scale 0) freezes the display.
#include <string>

#include "engine/core/component.h"
#include "engine/core/routine.h"
#include "engine/math/color.h"
#include "engine/ui/ui_text.h"

namespace cagebreak {

class FPSCounter : public cb::Component {
  CB_COMPONENT(FPSCounter, cb::Component)
 public:
  cb::Ref<cb::UIText> fpsText;
  cb::Color highFpsColor;  // 20 frames per second or more
  cb::Color lowFpsColor;   // from 10 up to, not including, 20
  cb::Color poorFpsColor;  // below 10

  // The last measured rate, frames per second.
  float fps() const { return fps_; }

  void Start() override;
  cb::Routine ShowFps();
  void ChangeFpsColor(float fps);

  // "60 FPS": the rate rounded to a whole number, halves away from zero; an infinite rate
  // (a frame of zero duration) reads "Infinity FPS".
  static std::string FpsLabel(float fps);

 private:
  float fps_ = 0;
};

}  // namespace cagebreak
