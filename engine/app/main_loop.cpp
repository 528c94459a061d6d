#include "engine/app/main_loop.h"

#include <chrono>
#include <thread>

#include "engine/core/scene.h"
#include "engine/input/input.h"
#include "engine/input/input_source.h"

namespace cb {
namespace {

// "--seconds 5" at 1/60 s stops after frame 300 (kSecondsTolerance absorbs the float sum).
bool LimitReached(const Scene& scene, const LoopOptions& o, long long framesRun) {
  if (o.frames) return framesRun >= *o.frames;
  if (o.seconds) return scene.time().unscaledTime() + kSecondsTolerance >= *o.seconds;
  return false;
}

}  // namespace

LoopEnd RunMainLoop(Scene& scene, InputSource* source, const LoopOptions& options,
                    const std::function<bool()>& quitRequested) {
  Input& input = scene.Service<Input>();
  using WallClock = std::chrono::steady_clock;
  const auto wallStart = WallClock::now();
  const auto wallFrame = std::chrono::duration<double>(options.frameTime);

  for (long long framesRun = 0;; ++framesRun) {
    if (LimitReached(scene, options, framesRun)) return LoopEnd::Limit;
    if (quitRequested && quitRequested()) return LoopEnd::QuitRequested;
    if (source && source->QuitRequested()) return LoopEnd::SourceQuit;

    if (source) {
      const FrameStamp next{scene.time().frameCount() + 1,
                            scene.time().unscaledTime() + static_cast<double>(options.frameTime)};
      source->Feed(input, next);
    }
    scene.RunFrame(options.frameTime);
    if (options.afterFrame) options.afterFrame();

    if (options.realTime)
      std::this_thread::sleep_until(wallStart + std::chrono::duration_cast<WallClock::duration>(
                                                    wallFrame * static_cast<double>(framesRun + 1)));
  }
}

}  // namespace cb
