// Feeds bytes to the animation controller reader (beside a looping clip with events, so
// states can name it) and plays what it accepts on a small rig for a few frames, long and
// short, with every parameter set: a refusal is an AssetError of one line; a crash, a hang or
// a sanitizer report is a finding.
#include "engine/anim/animation_controller.h"
#include "engine/anim/register.h"
#include "engine/core/scene.h"
#include "fuzz/fuzz_scratch.h"

namespace {

constexpr const char* kClip = R"({"length": 1, "loop": true,
  "curves": [{"path": "Arm", "position": [[0, 0,0,0], [1, 1,0,0]]}, {"path": "Arm", "rotation": [[0, 0,0,0], [1, 0,90,0]]}],
  "events": [{"time": 0.5, "operation": "Nothing"}]})";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const auto& scratch = cb::fuzz::ScratchFolder();
  static const bool clipWritten = (scratch.Write("clip.json", kClip), true);
  (void)clipWritten;
  scratch.Write("controller.json", cb::fuzz::Text(data, size));
  cb::AssetLibrary assets(scratch.path());
  cb::RegisterAnimAssets(assets);
  cb::AssetRef<cb::AnimationControllerAsset> asset;
  try {
    asset = assets.Load<cb::AnimationControllerAsset>("controller.json");
  } catch (const cb::AssetError& e) {
    cb::fuzz::CheckMessage(e.what());
    return 0;
  }
  cb::Scene scene(cb::Scene::Options{.assets = &assets});
  cb::SceneObject& rig = scene.CreateObject("Rig");
  scene.CreateObject("Arm", &rig);
  auto& controller = rig.AddComponent<cb::AnimationController>();
  controller.controller = asset;
  int frame = 0;
  for (float dt : {0.016f, 0.5f, 1.0f, 0.016f}) {
    for (const cb::ParameterDef& p : asset->parameters) {
      switch (p.kind) {
        case cb::ParameterKind::Float: controller.SetFloat(p.name, static_cast<float>(frame) * 0.7f); break;
        case cb::ParameterKind::Int: controller.SetInteger(p.name, frame); break;
        case cb::ParameterKind::Bool: controller.SetBool(p.name, frame % 2 == 0); break;
        case cb::ParameterKind::Trigger: controller.SetTrigger(p.name); break;
      }
    }
    scene.RunFrame(dt);
    ++frame;
  }
  return 0;
}
