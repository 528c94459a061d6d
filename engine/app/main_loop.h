#pragma once
// The frame loop shared by every run. Each frame, in this order:
//   1. the input source pushes what happened since the last frame into the Input service;
//   2. Scene::RunFrame(frameTime): starts, physics steps, updates, routines, after-updates,
//      then the memory of destroyed objects is released (see engine/core/scene.h);
//   3. afterFrame, when set (the window draws the frame).
// Quit requests (the limit, a signal, the source) are honoured only between frames, so a
// frame always runs whole.
#include <functional>
#include <optional>
#include <vector>

namespace cb {

class Scene;
class InputSource;

// Seconds on a steady clock, counted from any fixed origin. Real-time runs read it once per
// frame; tests hand in their own so that a slow frame can be staged.
class FrameClock {
 public:
  virtual ~FrameClock() = default;
  virtual double Now() const = 0;
  virtual void SleepUntil(double seconds) = 0;
};

// The operating system's steady clock.
class SteadyFrameClock final : public FrameClock {
 public:
  double Now() const override;
  void SleepUntil(double seconds) override;
};

// One frame's step (input and scene frame), on the steady clock: the scene's frame count and
// seconds.
struct FrameStepCost {
  long long frame = 0;
  double seconds = 0;
};

struct LoopOptions {
  // Headless: the seconds handed to every RunFrame. Real time: the shortest frame, so that a
  // window without vsync does not spin faster than this.
  float frameTime = 1.0f / 60.0f;
  // Real time only: the longest frame time handed to RunFrame. A stall (a window dragged, a
  // debugger) then costs the game a tenth of a second instead of teleporting every fighter.
  float maxFrameTime = 0.1f;
  // Stop after this many frames, or once the run time reaches this many seconds (the frame
  // whose end time reaches it is the last); neither: run until a quit request.
  std::optional<long long> frames;
  std::optional<double> seconds;
  // A game on screen: every frame's time is the wall-clock time since the previous frame
  // began (the first frame gets frameTime), at most maxFrameTime, and a frame never begins
  // sooner than frameTime after the previous one. Physics keeps its fixed steps (and the
  // scene's cap on steps per frame) whatever the frame time. Headless runs go as fast as
  // they can at the fixed frameTime, so they repeat exactly.
  bool realTime = false;
  // Real time only; null: the steady clock.
  FrameClock* clock = nullptr;
  // Called after every frame (a windowed run draws and shows it here); may be empty.
  std::function<void()> afterFrame;
  // Asked before each frame once input is fed; false holds the scene for this turn (the
  // developer overlay's pause): no scene frame runs and none counts towards `frames`, but
  // afterFrame still draws. Empty: every frame runs.
  std::function<bool()> runFrame;
  // Measuring only: when set, every frame that ran appends its step time here.
  std::vector<FrameStepCost>* eachFrameCost = nullptr;
};

enum class LoopEnd { Limit, QuitRequested, SourceQuit };

// Wall-clock seconds the frames took, for measuring (the browser's page reports them): the
// step is the input and the scene's frame; the whole frame adds afterFrame (drawing).
struct FrameCosts {
  long long frames = 0;
  double stepSeconds = 0;
  double wholeSeconds = 0;
  double longestWholeSeconds = 0;
  long long longestFrame = 0;  // the scene's frame count of the longest frame
};

// One frame at a time, for a caller that is itself called once per frame (the browser's
// animation-frame callback) as well as for RunMainLoop. `source` may be null (no input);
// `quitRequested` is asked before every frame (may be empty).
class FrameStepper {
 public:
  FrameStepper(Scene& scene, InputSource* source, const LoopOptions& options,
               std::function<bool()> quitRequested = {});

  // The end reached before the next frame, if any (limit, quit request, source quit).
  std::optional<LoopEnd> EndBeforeNextFrame() const;
  // Feeds the input, runs one frame, then afterFrame. `wallNow` is the steady clock's time
  // (seconds) as the frame begins; only real-time runs read it, for the frame time.
  void RunFrame(double wallNow = 0.0);
  // The next frame gets the fixed frame time, as the first does: after a hidden page, whose
  // browser sent no frames, the game stands still instead of jumping ahead.
  void ForgetWallClock() { previousBegin_.reset(); }
  const FrameCosts& costs() const { return costs_; }

 private:
  Scene& scene_;
  InputSource* source_;
  const LoopOptions& options_;
  std::function<bool()> quitRequested_;
  long long framesRun_ = 0;
  std::optional<double> previousBegin_;
  FrameCosts costs_;
};

// Runs frames on `scene` until one of the ends.
LoopEnd RunMainLoop(Scene& scene, InputSource* source, const LoopOptions& options,
                    const std::function<bool()>& quitRequested = {});

}  // namespace cb
