// The E and R debug keys, pressed through a scripted input source in the engine's main loop.
#include <gtest/gtest.h>

#include "engine/app/main_loop.h"
#include "engine/input/scripted_input.h"
#include "hub_fixture.h"

namespace cagebreak {
namespace {

float TimeScaleAfter(const char* script, long long frames) {
  testing::HubScene s;
  cb::ScriptedInput input(cb::ParseInputScript(script, "keys"));
  cb::LoopOptions options;
  options.frameTime = testing::kFrame;
  options.frames = frames;
  cb::RunMainLoop(*s.scene, &input, options);
  return s.scene->time().timeScale();
}

TEST(TimeScaleKeys, ESlowsToATenthRRestoresBothAtOnceLeaveNormalSpeed) {
  struct Row {
    const char* script;
    long long frames;
    float timeScale;
  } rows[] = {
      {"frame 3 key E\n", 5, 0.1f},
      {"frame 3 key E\nframe 8 key R\n", 10, 1.0f},
      {"frame 3 key E\nframe 3 key R\n", 5, 1.0f},
      {"frame 3 key R\nframe 3 key E\n", 5, 1.0f},  // R is read after E whatever the order pressed
      {"frame 3 key Q\n", 5, 1.0f},
  };
  for (const Row& r : rows) EXPECT_FLOAT_EQ(TimeScaleAfter(r.script, r.frames), r.timeScale) << r.script;
}

}  // namespace
}  // namespace cagebreak
