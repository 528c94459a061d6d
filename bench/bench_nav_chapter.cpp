// Laying out a chapter: every section that loads rebuilds the whole navigation mesh (as the
// level controller does), so without tile reuse the k-th section's build would cost k
// sections' worth. Reported per chapter length (sections of 40 x 120 units end to end along
// +z, with walls and crates) and tile-building thread count:
//   manual time      the last section's build (collect, build, replace the instance)
//   chapter_ms       all of the chapter's builds together
//   last_replace_ms  of that, taking the old instance out of use and adding the new one
//   last_built       tiles the last build made new; last_reused, tiles it took as they were
#include <benchmark/benchmark.h>

#include <chrono>

#include "engine/nav/nav_settings.h"
#include "tests/engine/nav/chapter_fixture.h"

namespace cb {
namespace {

void BM_ChapterLayout(benchmark::State& state) {
  const int sections = static_cast<int>(state.range(0));
  const int threads = static_cast<int>(state.range(1));
  const Bounds box = test::ChapterBox(sections);
  double chapterSeconds = 0, lastSeconds = 0, replaceSeconds = 0;
  NavBuildStats last;
  for (auto _ : state) {
    Scene scene;
    scene.CreateObject("Settings").AddComponent<NavSettings>().buildThreads = threads;
    NavigationSystem& nav = scene.Service<NavigationSystem>();
    NavMeshInstance instance;
    double chapter = 0, section = 0, replace = 0;
    for (int s = 0; s < sections; ++s) {
      test::AddSection(scene, s);
      const auto start = std::chrono::steady_clock::now();
      std::vector<NavBuildSource> sources;
      nav.CollectSources(box, LayerMask::All(), 0, {}, sources);
      auto data = nav.BuildNavMeshData(nav.GetSettingsByID(0), sources, box);
      const auto built = std::chrono::steady_clock::now();
      nav.RemoveNavMeshData(instance);
      instance = nav.AddNavMeshData(data);
      const auto end = std::chrono::steady_clock::now();
      section = std::chrono::duration<double>(end - start).count();
      replace = std::chrono::duration<double>(end - built).count();
      chapter += section;
      benchmark::DoNotOptimize(instance);
    }
    last = nav.lastBuildStats();
    state.SetIterationTime(section);
    chapterSeconds += chapter;
    lastSeconds += section;
    replaceSeconds += replace;
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["chapter_ms"] = chapterSeconds * 1000 / n;
  state.counters["last_ms"] = lastSeconds * 1000 / n;
  state.counters["last_replace_ms"] = replaceSeconds * 1000 / n;
  state.counters["last_built"] = last.tilesBuilt;
  state.counters["last_reused"] = last.tilesReused;
}
BENCHMARK(BM_ChapterLayout)
    ->ArgsProduct({{2, 5, 10, 20}, {1, 4}})
    ->ArgNames({"sections", "threads"})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// For comparison: one build of the whole chapter with nothing to reuse, which is what every
// section's build would cost without tile reuse.
void BM_ChapterFromScratch(benchmark::State& state) {
  const int sections = static_cast<int>(state.range(0));
  const Bounds box = test::ChapterBox(sections);
  Scene scene;
  for (int s = 0; s < sections; ++s) test::AddSection(scene, s);
  std::vector<NavBuildSource> sources;
  scene.Service<NavigationSystem>().CollectSources(box, LayerMask::All(), 0, {}, sources);
  for (auto _ : state) {
    Scene empty;  // a fresh system each time: an empty tile cache
    empty.CreateObject("Settings").AddComponent<NavSettings>().buildThreads = static_cast<int>(state.range(1));
    NavigationSystem& nav = empty.Service<NavigationSystem>();
    benchmark::DoNotOptimize(nav.BuildNavMeshData(NavBuildSettings{}, sources, box));
  }
}
BENCHMARK(BM_ChapterFromScratch)
    ->ArgsProduct({{2, 20}, {1}})
    ->ArgNames({"sections", "threads"})
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace cb
