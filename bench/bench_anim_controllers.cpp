// Cost of the shipped fighter controller per frame: N fighters (the rig the clips animate)
// running the locomotion blends, with every tenth one shooting on the upper-body layer. The
// pose and event pass runs in LateUpdate; this measures whole frames of a scene that holds
// only the fighters. Run from the repository root (tools/bench does).
#include <benchmark/benchmark.h>

#include "engine/anim/animation_controller.h"
#include "engine/anim/register.h"
#include "engine/core/scene.h"

namespace cb {
namespace {

// Takes the clips' events as the game's character would, doing nothing with them.
class EventSink : public Component {
  CB_COMPONENT(EventSink, Component)
 public:
  void Strike() {}
  void Step(int32_t) {}
  void LayerOff(int32_t layer) { GetComponent<AnimationController>()->SetLayerWeight(layer, 0); }
};
void EventSink::Describe(TypeBuilder<EventSink>& t) {
  t.Operation("MeleeDamageCurrentTarget", &EventSink::Strike);
  t.Operation("PlayFootstepSound", &EventSink::Step);
  t.Operation("SetLayerWeightOff", &EventSink::LayerOff);
}

SceneObject& Rig(Scene& scene) {
  SceneObject& root = scene.CreateObject("Fighter");
  root.AddComponent<EventSink>();
  SceneObject& model = scene.CreateObject("Model", &root);
  for (const char* part : {"Head", "ArmL", "ArmR", "LegL", "LegR"}) scene.CreateObject(part, &model);
  return root;
}

void BM_FighterControllersFrame(benchmark::State& state) {
  AssetLibrary assets("assets");
  RegisterAnimAssets(assets);
  Scene scene(Scene::Options{1, false, &assets});
  auto layout = assets.Load<AnimationControllerAsset>("anim/fighter/fighter_controller.json");
  std::vector<AnimationController*> fighters;
  for (int i = 0; i < state.range(0); ++i) {
    auto& c = Rig(scene).AddComponent<AnimationController>();
    c.controller = layout;
    c.SetFloat("Speed", (i % 5) * 0.25f);
    c.SetBool("Targetted", i % 2 == 0);
    c.SetFloat("directionX", (i % 3 - 1) * 0.7f);
    c.SetFloat("directionY", 0.7f);
    fighters.push_back(&c);
  }
  scene.RunFrame(1 / 60.0f);
  long long frame = 0;
  for (auto _ : state) {
    if (++frame % 20 == 0)
      for (size_t i = 0; i < fighters.size(); i += 10) {
        fighters[i]->SetLayerWeight(1, 1);
        fighters[i]->SetTrigger("Shoot");
      }
    scene.RunFrame(1 / 60.0f);
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FighterControllersFrame)->Arg(10)->Arg(60)->Arg(200)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace cb
