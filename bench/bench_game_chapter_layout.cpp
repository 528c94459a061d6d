// Laying out a chapter of the shipped game: every section is cloned end to end and loads
// (cages and shops, the navigation mesh rebuilt over the whole chapter so far, the fighters),
// as the level manager does when a chapter begins. Reported:
//   BM_LayOutChapter/0, /1    the shipped scene's chapters (three sections each), through
//                             LevelManager.SpawnLevelByOrder and the frame in which the current
//                             section loads itself
//   BM_LayOutChapter/20       a chapter of 20 sections cycling the six shipped templates
//   BM_SectionLoads/20        each section's LoadLevel of that chapter timed on its own:
//                             first_ms, last_ms and last_over_first (the tile reuse of the
//                             navigation builder keeps the last section's rebuild near the
//                             first's), last_built / last_reused tiles of the last build,
//                             and an unchanged rebuild of the whole chapter split into
//                             collect_ms, build_ms and add_ms over its sources and triangles
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>

#include "bench/shipped_game.h"
#include "engine/core/scene.h"
#include "engine/core/template_asset.h"
#include "engine/nav/navigation_system.h"
#include "game/flow/game_managers.h"
#include "game/levels/level_controller.h"
#include "game/levels/level_manager.h"
#include "game/levels/nav_builder.h"

namespace cagebreak {
namespace {

const char* const kSectionTemplates[] = {
    "templates/levels/chapter1_section1.json", "templates/levels/chapter1_section2.json",
    "templates/levels/chapter1_section3.json", "templates/levels/chapter2_section1.json",
    "templates/levels/chapter2_section2.json", "templates/levels/chapter2_section3.json"};

// The shipped game, and a longer chapter to lay out in its place.
struct Game : bench::ShippedGame {
  Game() : ShippedGame("cagebreak-bench-chapter") {}
  // A chapter of n sections cycling the shipped templates, in place of the scene's chapters.
  void UseLongChapter(int n) {
    Chapter chapter;
    for (int j = 0; j < n; ++j) {
      Level level = levels->chapters[0].levels[0];
      level.levelController = library.Load<cb::TemplateAsset>(kSectionTemplates[j % 6]);
      chapter.levels.push_back(level);
    }
    levels->chapters = {chapter};
    levels->currentChapter = 0;
    // The shipped box holds a chapter of three; this one needs n sections of 48 units, laid
    // down -z from the origin, with room for the first base and the last exit.
    NavBuilder& builder = *hub->navBuilder;
    builder.BoundsCenter = {0, 0, -24.0f * n};
    builder.BoundsSize = {60, 40, 48.0f * n + 40};
  }
};

double Ms(std::chrono::steady_clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

void BM_LayOutChapter(benchmark::State& state) {
  const int which = static_cast<int>(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    auto game = std::make_unique<Game>();
    if (which >= 2) game->UseLongChapter(which);
    else game->levels->currentChapter = which;
    state.ResumeTiming();
    game->levels->SpawnLevelByOrder(false);
    game->scene->RunFrame(1.0f / 60.0f);  // the current section loads as it starts
    state.PauseTiming();
    game.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_LayOutChapter)->Arg(0)->Arg(1)->Arg(20)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_SectionLoads(benchmark::State& state) {
  const int sections = static_cast<int>(state.range(0));
  double first = 0, last = 0, rebuild = 0, collectMs = 0, buildMs = 0, addMs = 0;
  cb::NavBuildStats lastStats;
  for (auto _ : state) {
    state.PauseTiming();
    auto game = std::make_unique<Game>();
    game->UseLongChapter(sections);
    cb::NavigationSystem& nav = game->scene->Service<cb::NavigationSystem>();
    state.ResumeTiming();
    cb::Vec3 position;
    for (int j = 0; j < sections; ++j) {
      const Level& level = game->levels->chapters[0].levels[static_cast<size_t>(j)];
      cb::SceneObject& clone = game->scene->Instantiate(*level.levelController, position, cb::Quat::Identity());
      LevelController* section = clone.GetComponent<LevelController>();
      game->levels->spawnedLevels.push_back(section);
      const auto start = std::chrono::steady_clock::now();
      section->LoadLevel();
      const double ms = Ms(std::chrono::steady_clock::now() - start);
      if (j == 0) first = ms;
      last = ms;
      section->DisableSelf(false);
      position = section->newLevelSpawnPoint->transform().position();
    }
    lastStats = nav.lastBuildStats();
    const auto rebuildStart = std::chrono::steady_clock::now();
    NavBuilder& builder = *game->hub->navBuilder;
    auto sources = builder.GetBuildSources();
    size_t tris = 0;
    for (auto& src : sources) tris += src.triangleCount();
    state.counters["sources"] = static_cast<double>(sources.size());
    state.counters["triangles"] = static_cast<double>(tris);
    const auto collected = std::chrono::steady_clock::now();
    auto data = nav.BuildNavMeshData(builder.GetSettings(), sources, builder.GetBounds());
    const auto built = std::chrono::steady_clock::now();
    nav.RemoveNavMeshData(builder.MeshDataInstance);
    builder.MeshDataInstance = nav.AddNavMeshData(data);
    const auto added = std::chrono::steady_clock::now();
    rebuild = Ms(added - rebuildStart);
    collectMs = Ms(collected - rebuildStart);
    buildMs = Ms(built - collected);
    addMs = Ms(added - built);
    state.PauseTiming();
    game.reset();
    state.ResumeTiming();
  }
  state.counters["first_ms"] = first;
  state.counters["last_ms"] = last;
  state.counters["last_over_first"] = first > 0 ? last / first : 0;
  state.counters["unchanged_rebuild_ms"] = rebuild;
  state.counters["collect_ms"] = collectMs;
  state.counters["build_ms"] = buildMs;
  state.counters["add_ms"] = addMs;
  state.counters["last_built"] = lastStats.tilesBuilt;
  state.counters["last_reused"] = lastStats.tilesReused;
}
BENCHMARK(BM_SectionLoads)->Arg(20)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace
}  // namespace cagebreak
