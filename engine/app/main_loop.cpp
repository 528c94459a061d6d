/*
 * Runs a scene frame by frame until a limit or a quit request ends it. RunMainLoop asks the
 * stepper for an end, reads the clock, runs one frame and, in real time, sleeps off the rest of
 * it. FrameStepper carries the state between frames and keeps references to the scene and the
 * options, so both must outlive it.
 */
#include "engine/app/main_loop.h"

#include <algorithm>
#include <chrono>
#include <thread>

#include "engine/core/scene.h"
#include "engine/input/input.h"
#include "engine/input/input_source.h"

namespace cb {
namespace {

using Steady = std::chrono::steady_clock;

// "--seconds 5" at 1/60 s stops after frame 300 (kSecondsTolerance absorbs the float sum).
bool LimitReached(const Scene& scene, const LoopOptions& o, long long framesRun) {
  // A frame limit takes precedence when both are set. It counts the frames this stepper ran, while
  // `seconds` is compared with the scene's own clock.
  if (o.frames) return framesRun >= *o.frames;
  if (o.seconds) return scene.time().unscaledTime() + kSecondsTolerance >= *o.seconds;
  return false;
}

}  // namespace

double SteadyFrameClock::Now() const {
  return std::chrono::duration<double>(Steady::now().time_since_epoch()).count();
}

void SteadyFrameClock::SleepUntil(double seconds) {
  std::this_thread::sleep_until(
      Steady::time_point(std::chrono::duration_cast<Steady::duration>(std::chrono::duration<double>(seconds))));
}

FrameStepper::FrameStepper(Scene& scene, InputSource* source, const LoopOptions& options,
                           std::function<bool()> quitRequested)
    : scene_(scene), source_(source), options_(options), quitRequested_(std::move(quitRequested)) {}

// The order decides which end is reported when several hold at once: the limit comes first.
std::optional<LoopEnd> FrameStepper::EndBeforeNextFrame() const {
  if (LimitReached(scene_, options_, framesRun_)) return LoopEnd::Limit;
  if (quitRequested_ && quitRequested_()) return LoopEnd::QuitRequested;
  if (source_ && source_->QuitRequested()) return LoopEnd::SourceQuit;
  return std::nullopt;
}

void FrameStepper::RunFrame(double wallNow) {
  float frameTime = options_.frameTime;
  // The count plus one is the number of the frame about to run; without a scripted length the
  // fixed frame time stays.
  if (!options_.realTime && source_)
    if (std::optional<float> scripted = source_->FrameTime(scene_.time().frameCount() + 1)) frameTime = *scripted;
  if (options_.realTime) {
    // With a maxFrameTime of 0.1, a stall of 2.5 s gives 0.1. The begin time is stored on held
    // turns too, so the first frame after a pause does not cover the whole pause.
    if (previousBegin_)
      frameTime = static_cast<float>(std::clamp(wallNow - *previousBegin_, 0.0, double(options_.maxFrameTime)));
    previousBegin_ = wallNow;
  }
  const auto begin = Steady::now();
  if (source_) {
    // Stamped with the number and end time of the coming frame, since the input is fed before the
    // scene advances.
    const FrameStamp next{scene_.time().frameCount() + 1,
                          scene_.time().unscaledTime() + static_cast<double>(frameTime), frameTime};
    source_->Feed(scene_.Service<Input>(), next);
  }
  bool ran = false;
  // A held turn has already fed its input and still adds to costs_, but not to framesRun_.
  if (!options_.runFrame || options_.runFrame()) {
    scene_.RunFrame(frameTime);
    ++framesRun_;
    ran = true;
  }
  const auto stepped = Steady::now();
  if (ran && options_.eachFrameCost)
    options_.eachFrameCost->push_back({scene_.time().frameCount(), std::chrono::duration<double>(stepped - begin).count()});
  if (options_.afterFrame) options_.afterFrame();

  const double whole = std::chrono::duration<double>(Steady::now() - begin).count();
  ++costs_.frames;
  costs_.stepSeconds += std::chrono::duration<double>(stepped - begin).count();
  costs_.wholeSeconds += whole;
  if (whole > costs_.longestWholeSeconds) {
    costs_.longestWholeSeconds = whole;
    costs_.longestFrame = scene_.time().frameCount();
  }
}

LoopEnd RunMainLoop(Scene& scene, InputSource* source, const LoopOptions& options,
                    const std::function<bool()>& quitRequested) {
  SteadyFrameClock steady;
  FrameClock& clock = options.clock ? *options.clock : steady;
  FrameStepper stepper(scene, source, options, quitRequested);

  for (;;) {
    if (auto end = stepper.EndBeforeNextFrame()) return *end;
    const double begin = options.realTime ? clock.Now() : 0.0;
    stepper.RunFrame(begin);

    // Without vsync a fast machine would otherwise draw thousands of frames a second.
    if (options.realTime) clock.SleepUntil(begin + options.frameTime);
  }
}

}  // namespace cb
