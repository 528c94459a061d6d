// Feeds arbitrary bytes to the scene loader, and the same bytes as a template file. A refused
// scene must throw SceneError and leave the scene empty, a refused template AssetError;
// anything else (another exception, a crash, a sanitizer report, a scene left half-loaded) is
// a finding. Accepted files are dumped and run for a frame, so the lifecycle and the bindings
// they set up are exercised too.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "engine/core/scene.h"
#include "engine/scene/register.h"
#include "engine/scene/scene_dump.h"
#include "engine/scene/scene_loader.h"
#include "fuzz/fuzz_scratch.h"
#include "tests/engine/scene/probe_components.h"

namespace {

// Templates named by fuzzed files resolve against the test fixtures.
const char* kAssetRoot = CAGEBREAK_SOURCE_DIR "/tests/fixtures/scenes";

using cb::fuzz::Check;

// The template loader reads files: the input is written to a scratch folder of this process,
// whose templates/ is the fixtures' (asset paths stay inside their folder).
void LoadAsTemplate(const cb::TypeRegistry& registry, const std::string& text) {
  const auto& scratch = cb::fuzz::ScratchFolder();
  static const bool linked = [&] {
    std::error_code ec;
    std::filesystem::create_directory_symlink(std::filesystem::path(kAssetRoot) / "templates",
                                              scratch.path() / "templates", ec);
    return true;
  }();
  (void)linked;
  scratch.Write("input.json", text);
  cb::AssetLibrary library(scratch.path());
  cb::RegisterSceneAssets(library, registry);
  try {
    auto t = library.Load<cb::TemplateAsset>("input.json");
    Check(t->content().dormant(), "a template scene is live");
    cb::Scene scene(cb::Scene::Options{.assets = &library});
    cb::SceneObject& copy = scene.Instantiate(*t);
    Check(cb::DumpObject(copy) == cb::DumpObject(copy), "two dumps of one object differ");
    scene.RunFrame(1.0f / 60.0f);
  } catch (const cb::AssetError& e) {
    cb::fuzz::CheckMessage(e.what());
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
  if (text.find("\"root\"") != std::string::npos) LoadAsTemplate(registry, text);
  try {
    cb::LoadSceneText(scene, registry, text, "fuzz.json");
  } catch (const cb::SceneError& e) {
    Check(scene.objectCount() == 0, "a refused file left objects behind");
    Check(scene.FindService<cb::test::CallLog>() == nullptr, "a refused file ran callbacks");
    cb::fuzz::CheckMessage(e.what());
    return 0;
  }
  std::string dump = cb::DumpScene(scene);
  Check(dump == cb::DumpScene(scene), "two dumps of one scene differ");
  for (cb::test::Probe* p : scene.FindComponents<cb::test::Probe>(true)) p->onClick.Invoke();
  scene.RunFrame(1.0f / 60.0f);
  return 0;
}
