// A frame of navigation for a level in play: N fighters on a five-section chapter, all chasing
// one point that moves (as enemies chase the player), re-set every frame as the movement
// routines do. The time is the frame's navigation work: destinations, crowd step, transforms.
#include <benchmark/benchmark.h>

#include <cmath>

#include "engine/nav/nav_agent.h"
#include "tests/engine/nav/chapter_fixture.h"

namespace cb {
namespace {

void BM_CrowdFrame(benchmark::State& state) {
  const int fighters = static_cast<int>(state.range(0));
  constexpr int kSections = 5;
  Scene scene;
  for (int s = 0; s < kSections; ++s) test::AddSection(scene, s);
  NavigationSystem& nav = scene.Service<NavigationSystem>();
  const Bounds box = test::ChapterBox(kSections);
  nav.AddNavMeshData(test::Build(scene, box));
  std::vector<NavAgent*> agents;
  for (int i = 0; i < fighters; ++i) {
    SceneObject& o = scene.CreateObject("Enemy");
    // Spread over the second section's open ground, in front of the player.
    o.transform().SetPosition({-15.0f + static_cast<float>(i % 16) * 2.0f, 0,
                               130.0f + static_cast<float>(i / 16) * 2.5f});
    NavAgent& a = o.AddComponent<NavAgent>();
    a.stoppingDistance = 0.1f;
    agents.push_back(&a);
  }
  float t = 0;
  for (auto _ : state) {
    t += test::kFrame;
    const Vec3 player{std::sin(t) * 10.0f, 0, 110.0f + std::cos(t) * 6.0f};
    for (NavAgent* a : agents) a->SetDestination(player);
    scene.RunFrame(test::kFrame);  // nothing else in the scene runs: the frame is navigation
  }
  int onMesh = 0;
  for (NavAgent* a : agents) onMesh += a->isOnNavMesh() ? 1 : 0;
  state.counters["on_mesh"] = onMesh;
  state.SetItemsProcessed(state.iterations() * fighters);
}
BENCHMARK(BM_CrowdFrame)->Arg(20)->Arg(60)->Arg(120)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace cb
