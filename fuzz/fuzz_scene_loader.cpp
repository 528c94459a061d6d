// Feeds arbitrary bytes to the scene loader. A refused file must throw SceneError and leave
// the scene empty; anything else (another exception, a crash, a sanitizer report, a scene
// left half-loaded) is a finding. Accepted files are dumped and run for a frame, so the
// lifecycle and the bindings they set up are exercised too.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/core/scene.h"
#include "engine/scene/register.h"
#include "engine/scene/scene_dump.h"
#include "engine/scene/scene_loader.h"
#include "tests/engine/scene/probe_components.h"

namespace {

// Templates named by fuzzed files resolve against the test fixtures.
const char* kAssetRoot = CAGEBREAK_SOURCE_DIR "/tests/fixtures/scenes";

void Check(bool ok, const char* what) {
  if (!ok) {
    std::fprintf(stderr, "invariant broken: %s\n", what);
    std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const cb::TypeRegistry registry = [] {
    cb::TypeRegistry r;
    cb::test::RegisterProbeTypes(r);
    return r;
  }();
  cb::AssetLibrary library(kAssetRoot);
  cb::RegisterSceneAssets(library, registry);
  cb::Scene scene(cb::Scene::Options{.assets = &library});
  std::string text(reinterpret_cast<const char*>(data), size);
  try {
    cb::LoadSceneText(scene, registry, text, "fuzz.json");
  } catch (const cb::SceneError& e) {
    Check(scene.objectCount() == 0, "a refused file left objects behind");
    Check(scene.FindService<cb::test::CallLog>() == nullptr, "a refused file ran callbacks");
    std::string message = e.what();
    Check(message.find('\n') == std::string::npos, "a message spans lines");
    return 0;
  }
  std::string dump = cb::DumpScene(scene);
  Check(dump == cb::DumpScene(scene), "two dumps of one scene differ");
  for (cb::Component* c : scene.FindComponents<cb::test::Probe>(true))
    static_cast<cb::test::Probe*>(c)->onClick.Invoke();
  scene.RunFrame(1.0f / 60.0f);
  return 0;
}
