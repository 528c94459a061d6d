// Per-frame costs of the engine core: update passes, routine resumption, template cloning.
#include <benchmark/benchmark.h>

#include "engine/core/scene.h"
#include "engine/core/template_asset.h"

namespace cb {
namespace {

class Ticker : public Component {
  CB_COMPONENT(Ticker, Component)
 public:
  float value = 0;
  Ref<SceneObject> other;
  void Update() override { value += scene().time().deltaTime(); }
};
void Ticker::Describe(TypeBuilder<Ticker>& t) {
  t.Field("value", &Ticker::value);
  t.Field("other", &Ticker::other);
}

// A frame of a scene with N components that each have an Update.
void BM_FrameWithUpdatingComponents(benchmark::State& state) {
  Scene scene;
  const int n = static_cast<int>(state.range(0));
  for (int i = 0; i < n; ++i) scene.CreateObject("o").AddComponent<Ticker>();
  scene.RunFrame(1.0f / 60);
  for (auto _ : state) scene.RunFrame(1.0f / 60);
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_FrameWithUpdatingComponents)->Arg(10000)->Unit(benchmark::kMicrosecond);

class Waiter : public Component {
  CB_COMPONENT(Waiter, Component)
 public:
  long long resumes = 0;
  Routine Loop() {
    for (;;) {
      ++resumes;
      co_await NextFrame();
    }
  }
};
void Waiter::Describe(TypeBuilder<Waiter>&) {}

// A frame in which N routines each resume once (one per component).
void BM_FrameResumingRoutines(benchmark::State& state) {
  Scene scene;
  const int n = static_cast<int>(state.range(0));
  for (int i = 0; i < n; ++i) {
    Waiter& w = scene.CreateObject("w").AddComponent<Waiter>();
    w.StartRoutine(w.Loop());
  }
  scene.RunFrame(1.0f / 60);
  for (auto _ : state) scene.RunFrame(1.0f / 60);
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_FrameResumingRoutines)->Arg(10000)->Unit(benchmark::kMicrosecond);

// Cloning a 50-object template (a root with 7 branches of 7 objects, a component on each,
// references between them), then destroying the copy at the end of a frame.
void BM_CloneTemplate50(benchmark::State& state) {
  AssetLibrary assets;
  auto content = std::make_unique<Scene>(Scene::Options{.dormant = true, .assets = &assets});
  SceneObject& root = content->CreateObject("root");
  root.AddComponent<Ticker>();
  int count = 1;
  for (int b = 0; b < 7; ++b) {
    SceneObject* parent = &content->CreateObject("branch", &root);
    parent->AddComponent<Ticker>().other = &root;
    ++count;
    for (int k = 0; k < 6; ++k) {
      SceneObject& leaf = content->CreateObject("leaf", parent);
      leaf.AddComponent<Ticker>().other = parent;
      ++count;
    }
  }
  while (count < 50) {
    content->CreateObject("extra", &root).AddComponent<Ticker>();
    ++count;
  }
  TemplateAsset tmpl(std::move(content), Ref<SceneObject>(&root));
  Scene scene(Scene::Options{.assets = &assets});
  for (auto _ : state) {
    SceneObject& copy = scene.Instantiate(tmpl, Vec3{1, 2, 3}, Quat::Identity());
    benchmark::DoNotOptimize(&copy);
    state.PauseTiming();
    scene.Destroy(&copy);
    scene.RunFrame(1.0f / 60);
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_CloneTemplate50)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace cb
