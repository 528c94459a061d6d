#include <emscripten.h>

#include <memory>

#include "engine/platform/frame_driver.h"

namespace cb {
namespace {

struct Frames {
  std::function<bool(double)> frame;
  std::function<void()> done;
};

void OnAnimationFrame(void* userData) {
  auto* frames = static_cast<Frames*>(userData);
  if (frames->frame(emscripten_get_now() / 1000.0)) return;
  emscripten_cancel_main_loop();
  std::unique_ptr<Frames> owned(frames);
  owned->done();
}

}  // namespace

bool HandFramesToBrowser(std::function<bool(double)> frame, std::function<void()> done) {
  auto* frames = new Frames{std::move(frame), std::move(done)};
  // fps 0: the browser's own frame rate; no simulated infinite loop, so main returns and the
  // page stays responsive (the caller's state lives on the heap).
  emscripten_set_main_loop_arg(&OnAnimationFrame, frames, 0, false);
  return true;
}

}  // namespace cb
