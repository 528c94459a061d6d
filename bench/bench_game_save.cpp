// The save of a whole chapter state of the shipped game and its load at the next start:
//   BM_SaveChapter   the first level in play and every fighter of the chapter, alive and
//                    recruited, in the hub's lists: SaveGame into the store's memory, then the
//                    store's one-transaction write to disk (synchronous, as at quit)
//   BM_LoadChapter   that file opened and read (PrefsStore::Open) and LoadGame on a hub
// Counters: keys (in the store), file_kb, fighters (in the lists).
#include <benchmark/benchmark.h>

#include <filesystem>

#include "bench/shipped_game.h"
#include "engine/app/prefs_service.h"
#include "game/ai/ai_controller.h"
#include "game/combat/character.h"
#include "game/levels/level_controller.h"
#include "game/levels/spawn_position.h"

namespace cagebreak {
namespace {

// The shipped game in level 1 of chapter 1, its sections laid out, with every fighter of the
// chapter (the hidden sections' too) in the hub's lists, so the spawn state is as large as a
// chapter can make it.
struct ChapterInPlay : bench::ShippedGame {
  ChapterInPlay() : ShippedGame("cagebreak-bench-save") {
    hub->StartLevel(true, false);
    for (int i = 0; i < 5; ++i) scene->RunFrame(1.0f / 60.0f);
    hub->allies.clear();
    hub->enemies.clear();
    for (const cb::Ref<LevelController>& section : levels->spawnedLevels)
      for (cb::SceneObject* holder : section->sceneObject().children())
        for (cb::SceneObject* marker : holder->children())
          if (const SpawnPosition* place = marker->GetComponent<SpawnPosition>())
            if (AIController* fighter = place->aiController.get()) {
              if (Character* c = fighter->character.get()) c->active = true;
              (fighter->aiType == AIType::Ally ? hub->allies : hub->enemies).push_back(&fighter->sceneObject());
            }
    hub->currentGangMemberAmount = 3;
  }
};

void BM_SaveChapter(benchmark::State& state) {
  ChapterInPlay game;
  for (auto _ : state) {
    game.hub->SaveGame();
    game.store->Save();
  }
  state.counters["keys"] = static_cast<double>(game.store->KeyCount());
  state.counters["file_kb"] = static_cast<double>(std::filesystem::file_size(game.store->File())) / 1024.0;
  state.counters["fighters"] = static_cast<double>(game.hub->allies.size() + game.hub->enemies.size());
}
BENCHMARK(BM_SaveChapter)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_LoadChapter(benchmark::State& state) {
  ChapterInPlay game;
  game.hub->SaveGame();
  game.store->Save();
  cb::PrefsService& prefs = game.scene->Service<cb::PrefsService>();
  for (auto _ : state) {
    cb::PrefsStore store = cb::PrefsStore::Open(game.saveFolder);
    prefs.Attach(store, game.clock);
    benchmark::DoNotOptimize(game.hub->LoadGame(false));
    state.PauseTiming();
    prefs.Attach(*game.store, game.clock);
    state.ResumeTiming();
  }
  state.counters["keys"] = static_cast<double>(game.store->KeyCount());
}
BENCHMARK(BM_LoadChapter)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace cagebreak
