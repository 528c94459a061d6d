#pragma once
// The scene's clock. All values are seconds.

namespace cb {

class FrameTime {
 public:
  // Scaled frame time; inside a physics step it is the physics step.
  float deltaTime() const { return inFixedStep_ ? fixedDeltaTime_ : deltaTime_; }
  float unscaledDeltaTime() const { return unscaledDeltaTime_; }
  // Game time: the sum of the scaled frame times so far, this frame's included.
  double time() const { return time_; }
  double unscaledTime() const { return unscaledTime_; }
  float timeScale() const { return timeScale_; }
  void SetTimeScale(float s) { timeScale_ = s < 0 ? 0 : s; }
  float fixedDeltaTime() const { return fixedDeltaTime_; }
  void SetFixedDeltaTime(float s) { fixedDeltaTime_ = s > 1e-4f ? s : 1e-4f; }
  // Physics steps run per frame at most; the rest of a long frame is dropped so a slow
  // frame cannot make the next one slower still.
  int maxFixedStepsPerFrame() const { return maxFixedSteps_; }
  void SetMaxFixedStepsPerFrame(int n) { maxFixedSteps_ = n < 1 ? 1 : n; }
  // Pause, apart from the time scale: a paused frame has a frame time of 0 whatever the
  // scale, so game time, physics and timed waits stand still while the run time goes on.
  // A request takes effect at the next frame, so every callback of one frame agrees on it.
  bool paused() const { return paused_; }
  bool pausedNextFrame() const { return pauseRequested_; }
  void RequestPause(bool on) { pauseRequested_ = on; }
  // Frames begun so far; the first frame is 1.
  long long frameCount() const { return frameCount_; }
  bool inFixedStep() const { return inFixedStep_; }

 private:
  friend class Scene;
  float deltaTime_ = 0;
  float unscaledDeltaTime_ = 0;
  double time_ = 0;
  double unscaledTime_ = 0;
  float timeScale_ = 1;
  float fixedDeltaTime_ = 0.02f;
  int maxFixedSteps_ = 8;
  double fixedAccumulator_ = 0;
  long long frameCount_ = 0;
  bool inFixedStep_ = false;
  bool paused_ = false;
  bool pauseRequested_ = false;
};

}  // namespace cb
