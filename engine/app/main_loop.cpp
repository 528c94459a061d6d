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

LoopEnd RunMainLoop(Scene& scene, InputSource* source, const LoopOptions& options,
                    const std::function<bool()>& quitRequested) {
  Input& input = scene.Service<Input>();
  SteadyFrameClock steady;
  FrameClock& clock = options.clock ? *options.clock : steady;
  std::optional<double> previousBegin;

  for (long long framesRun = 0;; ++framesRun) {
    if (LimitReached(scene, options, framesRun)) return LoopEnd::Limit;
    if (quitRequested && quitRequested()) return LoopEnd::QuitRequested;
    if (source && source->QuitRequested()) return LoopEnd::SourceQuit;

    float frameTime = options.frameTime;
    if (!options.realTime && source)
      if (std::optional<float> scripted = source->FrameTime(scene.time().frameCount() + 1)) frameTime = *scripted;
    if (options.realTime) {
      const double begin = clock.Now();
      if (previousBegin)
        frameTime = static_cast<float>(std::clamp(begin - *previousBegin, 0.0, double(options.maxFrameTime)));
      previousBegin = begin;
    }

    if (source) {
      const FrameStamp next{scene.time().frameCount() + 1,
                            scene.time().unscaledTime() + static_cast<double>(frameTime), frameTime};
      source->Feed(input, next);
    }
    scene.RunFrame(frameTime);
    if (options.afterFrame) options.afterFrame();

    // Without vsync a fast machine would otherwise draw thousands of frames a second.
    if (options.realTime) clock.SleepUntil(*previousBegin + options.frameTime);
  }
}

}  // namespace cb
