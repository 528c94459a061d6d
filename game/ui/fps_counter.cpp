/*
 * Shows the frame rate as coloured text through an endless routine begun in Start. Each reading
 * comes from a single frame's time and is not an average over the wait.
 */
#include "game/ui/fps_counter.h"

#include <cmath>
#include <cstdio>

#include "engine/core/scene.h"
#include "engine/math/number_text.h"
#include "game/authoring_warning.h"

namespace cagebreak {

namespace {
constexpr float kPoorBelow = 10;  // frames per second
constexpr float kLowBelow = 20;
constexpr float kRefreshSeconds = 0.15f;  // game time between two readings
}  // namespace

void FPSCounter::Describe(cb::TypeBuilder<FPSCounter>& t) {
  CB_FIELD(t, fpsText);
  CB_FIELD(t, highFpsColor);
  CB_FIELD(t, lowFpsColor);
  CB_FIELD(t, poorFpsColor);
}

void FPSCounter::Start() { StartRoutine(ShowFps()); }

cb::Routine FPSCounter::ShowFps() {
  for (;;) {
    fps_ = 1.0f / scene().time().deltaTime();
    ChangeFpsColor(fps_);
    if (cb::UIText* text = fpsText.get())
      text->SetText(FpsLabel(fps_));
    else
      WarnMissingReference(*this, "fpsText");
    co_await cb::WaitForSeconds(kRefreshSeconds);
  }
}

void FPSCounter::ChangeFpsColor(float fps) {
  cb::UIText* text = fpsText.get();
  if (!text) {
    WarnMissingReference(*this, "fpsText");
    return;
  }
  // The limits belong to the better band: exactly 10 gets the low colour and exactly 20 the high
  // one.
  if (fps < kPoorBelow)
    text->color = poorFpsColor;
  else if (fps < kLowBelow)
    text->color = lowFpsColor;
  else
    text->color = highFpsColor;
}

// A frame time of zero makes the rate infinite, which is formatted apart from the rounding.
// Otherwise 59.7 becomes "60 FPS".
std::string FPSCounter::FpsLabel(float fps) {
  // Rounded in double: a float rate can exceed the int range (a very short frame).
  if (!std::isfinite(fps)) return cb::FormatFloat(fps) + " FPS";
  double whole = std::round(static_cast<double>(fps));
  // Negative zero equals zero, so this assignment drops its sign.
  if (whole == 0) whole = 0;  // no "-0"
  // Room enough for the largest float, which has 39 digits before the point.
  char digits[64];
  std::snprintf(digits, sizeof digits, "%.0f", whole);
  return std::string(digits) + " FPS";
}

}  // namespace cagebreak
