#pragma once
// Where input comes from: a window's event queue, or a script for headless runs. The app
// calls Feed once before every frame, and the source pushes into the Input service whatever
// happened since the previous frame; then the frame runs.
#include <optional>

namespace cb {

class Input;

// The frame about to run, as a source may time its events.
struct FrameStamp {
  long long frame = 1;  // its number; the first frame of a run is 1
  // Run time at the end of that frame: unscaled seconds since the run started (the time
  // scale does not slow it, so a paused game still gets its scripted taps).
  double seconds = 0;
  // The length of that frame in seconds, as the loop hands it to the scene.
  float frameTime = 0;
};

// Slack when comparing run seconds with a target: they are sums of float frame times, so 300
// frames of 1/60 s land a hair away from 5 s. The loop's time limit and a script's "at 0.5"
// use the same slack, so a script event and the run's end agree on which frame is the one.
inline constexpr double kSecondsTolerance = 1e-6;

class InputSource {
 public:
  virtual ~InputSource() = default;
  virtual void Feed(Input& input, const FrameStamp& next) = 0;
  // The source asks the app to quit at the next frame boundary (the window was closed).
  virtual bool QuitRequested() const { return false; }
  // A run at a fixed frame time (headless) lets the source set a frame's length, so that a
  // recorded run replays with the frame times it had; none: the run's own.
  virtual std::optional<float> FrameTime(long long /*frame*/) const { return std::nullopt; }
};

}  // namespace cb
