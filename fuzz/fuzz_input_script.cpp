// Feeds bytes to the input script reader and plays what it accepts into the Input service
// for a few hundred frames. A refusal is an InputScriptError of one line naming the line; a
// pointer position that is not finite is a finding.
#include <cmath>

#include "engine/core/scene.h"
#include "engine/input/input.h"
#include "engine/input/scripted_input.h"
#include "fuzz/fuzz_scratch.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<cb::ScriptedEvent> events;
  try {
    events = cb::ParseInputScript(cb::fuzz::Text(data, size), "fuzz.txt");
  } catch (const cb::InputScriptError& e) {
    cb::fuzz::CheckMessage(e.what());
    return 0;
  }
  cb::Scene scene;
  cb::Input& input = scene.Service<cb::Input>();
  cb::ScriptedInput script(std::move(events));
  for (long long frame = 1; frame <= 300 && !script.finished(); ++frame) {
    script.Feed(input, {frame, frame / 60.0});
    scene.RunFrame(1.0f / 60.0f);
    cb::fuzz::Check(std::isfinite(input.PointerPosition().x) && std::isfinite(input.PointerPosition().y),
                    "the pointer is not at a finite position");
  }
  return 0;
}
