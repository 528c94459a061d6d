// The whole game's frame with many fighters in play: the shipped scene with a one-section
// chapter whose arena is stretched down -z to hold N enemy fighters on a grid, half plain
// shooters and half melee fighters, every one of them seeing the player (view radius the
// length of the field, full circle) and fighting it. The player stands at the front of the
// field, cannot die and cannot be pushed back (the melee crowd would shove it behind the base
// door, where no enemy targets it); the enemies cannot die either, so N stays N for the whole run.
// The cost is the steady one: a warm-up of kWarmUpFrames after the fighters are placed (their
// first scans, the melee crowd setting off), then the mean of kTimedFrames frames, all at
// the game's fixed 1/60 s. Pin it to one core (taskset -c K) for figures worth comparing.
//   BM_FightingFighters/N       one size; counters ms_per_frame and times_real_time, and the
//                               fighters in play and on the navigation mesh at the end
//   BM_FightingFighterScaling   N = 100, 300, 1000 in one run, with ms_100, ms_300, ms_1000
//                               and the ratios ms_1000 / ms_100 (linear: 10) and
//                               real_time_300 (times real time of the 300-fighter frame)
//   BM_FightingFighterStates/N  not a timing: the timed frames played once more, counting in
//                               each what the field's fighters do (means per frame): seeing
//                               the player, walking, attacking, within melee reach, waiting
// Every figure is wall-clock; the cpu_ counters give the same in the thread's CPU time, which
// a busy machine disturbs less (it leaves out the time the run waited for a core).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <string>

#include "bench/shipped_game.h"
#include "engine/nav/nav_agent.h"
#include "engine/physics/rigid_body.h"
#include "game/ai/ai_controller.h"
#include "game/combat/character.h"
#include "game/flow/game_managers.h"
#include "game/levels/level_controller.h"
#include "game/levels/nav_builder.h"
#include "game/player/player_controller.h"

namespace cagebreak {
namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kWarmUpFrames = 120;
constexpr int kTimedFrames = 360;
constexpr float kSpacing = 2.0f;   // between neighbours on the grid, world units
constexpr int kColumns = 7;        // across the 16-unit-wide arena
constexpr float kFrontZ = -18.0f;  // the first row; the player stands at z -14
constexpr float kUnkillable = 1e9f;

struct FightingField {
  bench::ShippedGame game{"cagebreak-bench-fighters"};
  LevelController* section = nullptr;
  int fighters = 0;

  explicit FightingField(int n) : fighters(n) {
    GameManagers& hub = *game.hub;
    Chapter chapter;
    chapter.levels.push_back(game.levels->chapters[0].levels[0]);
    game.levels->chapters = {chapter};
    game.levels->currentChapter = 0;

    const int rows = (n + kColumns - 1) / kColumns;
    const float fieldLength = rows * kSpacing + 20.0f;
    // Every enemy sees the player from anywhere on the field and cannot die.
    for (float* radius : {&hub.enemySpotRadius, &hub.enemyMeleeSpotRadius}) *radius = fieldLength + 10.0f;
    for (float* angle : {&hub.enemySpotAngle, &hub.enemyMeleeSpotAngle}) *angle = 360.0f;
    for (float* health : {&hub.enemyCurrentHealth, &hub.enemyMeleeCurrentHealth}) *health = kUnkillable;

    // The field: the section's ground stretched down -z, and the build box around it.
    NavBuilder& builder = *hub.navBuilder;
    const float farZ = kFrontZ - fieldLength;
    builder.BoundsCenter = {0, 0, (10.0f + farZ) / 2};
    builder.BoundsSize = {60, 40, 10.0f - farZ + 20.0f};

    hub.StartLevel(true, false);
    game.scene->RunFrame(kFrame);  // the section loads its own fighters
    section = game.levels->currentLevelController.get();
    cb::SceneObject* ground = section->sceneObject().FindChild("Ground");
    cb::SceneObject& field = game.scene->Clone(*ground, &section->sceneObject());
    field.SetName("FightingField");
    field.transform().SetPosition({0, 0, (-10.0f + farZ) / 2});
    field.transform().SetLocalScale({16, 1, -10.0f - farZ});
    builder.Build();

    cb::SceneObject& holder = game.scene->CreateObject("Fighters", &section->sceneObject());
    for (int i = 0; i < n; ++i) {
      const cb::Vec3 at{(i % kColumns - (kColumns - 1) / 2.0f) * kSpacing, 0, kFrontZ - (i / kColumns) * kSpacing};
      const AIType type = i % 2 ? AIType::EnemyMelee : AIType::Enemy;
      section->InstantiateAI(section->ai, at, cb::Quat::Identity(), &holder, type, true);
    }

    Character& player = *hub.PlayerCharacter();
    player.health = kUnkillable;
    hub.player->transform().SetPosition({0, 0.51f, -14});
    // The melee crowd would push the player back behind the base door, where no enemy targets
    // it any more: the player holds its ground.
    if (player.mainBody) player.mainBody->freezePositionX = player.mainBody->freezePositionZ = true;
    for (int f = 0; f < kWarmUpFrames; ++f) game.scene->RunFrame(kFrame);
  }

  struct FrameCost {
    double wallMs = 0;  // mean wall-clock ms of one frame over the timed frames
    double cpuMs = 0;   // the same in this thread's CPU time: steadier on a busy machine
  };
  // Kept out of line: profiles count only the timed frames by naming this function
  // (callgrind's --toggle-collect), and a link-time-optimised build would inline it away.
  [[gnu::noinline]] FrameCost TimeFrames() {
    const auto start = std::chrono::steady_clock::now();
    const double cpuStart = ThreadCpuMs();
    for (int f = 0; f < kTimedFrames; ++f) game.scene->RunFrame(kFrame);
    FrameCost cost;
    cost.cpuMs = (ThreadCpuMs() - cpuStart) / kTimedFrames;
    cost.wallMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count() / kTimedFrames;
    return cost;
  }
  static double ThreadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
  }

  // What the field's own fighters (not the section's) do in one frame. Walking is moving at
  // more than a tenth of walking pace. Attacking is a shooter with the player as its target
  // (its loop fires whether it walks or not) or a melee fighter within reach (the squared
  // distance under the tuned reach, where its loop strikes); waiting is neither.
  struct FighterStates {
    int seeingPlayer = 0, walking = 0, attacking = 0, meleeInReach = 0, waiting = 0;
  };
  FighterStates CountStates() const {
    FighterStates states;
    const cb::SceneObject* holder = section->sceneObject().FindChild("Fighters");
    const cb::SceneObject* player = &game.hub->player->sceneObject();
    const float reach = game.hub->enemyMeleeAttackDistance;
    for (int i = 0; holder && i < holder->childCount(); ++i) {
      // A fighter's controller sits on a child of the root the template was cloned as.
      const AIController* ai = holder->child(i)->GetComponentInChildren<AIController>();
      const cb::SceneObject* fighter = ai ? &ai->sceneObject() : nullptr;
      const Character* c = ai ? ai->character.get() : nullptr;
      const cb::NavAgent* agent = ai ? ai->navigationAgent.get() : nullptr;
      if (!c || !agent || !fighter) continue;
      const bool sees = c->currentTarget.get() == player;
      const bool walking = agent->velocity().SqrLength() > 0.01f * agent->speed * agent->speed;
      const bool melee = ai->aiType == AIType::EnemyMelee;
      const bool inReach =
          melee && sees && GameManagers::Distance(fighter->transform().position(), player->transform().position()) < reach;
      const bool attacking = melee ? inReach : sees;
      states.seeingPlayer += sees;
      states.walking += walking;
      states.attacking += attacking;
      states.meleeInReach += inReach;
      states.waiting += !walking && !attacking;
    }
    return states;
  }

  void Report(benchmark::State& state, FrameCost cost) const {
    int onMesh = 0;
    for (const cb::NavAgent* agent : game.scene->FindComponents<cb::NavAgent>()) onMesh += agent->isOnNavMesh();
    state.counters["ms_per_frame"] = cost.wallMs;
    state.counters["cpu_ms_per_frame"] = cost.cpuMs;
    state.counters["times_real_time"] = 1000.0 / 60.0 / cost.wallMs;
    state.counters["enemies"] = static_cast<double>(game.hub->enemies.size());
    state.counters["agents_on_mesh"] = onMesh;
  }
};

void BM_FightingFighters(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    FightingField field(n);
    state.ResumeTiming();
    const FightingField::FrameCost cost = field.TimeFrames();
    state.PauseTiming();
    field.Report(state, cost);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_FightingFighters)->Arg(100)->Arg(300)->Arg(1000)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_FightingFighterStates(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  double sums[5] = {};
  for (auto _ : state) {
    FightingField field(n);
    for (int f = 0; f < kTimedFrames; ++f) {
      field.game.scene->RunFrame(kFrame);
      const FightingField::FighterStates s = field.CountStates();
      const int counts[5] = {s.seeingPlayer, s.walking, s.attacking, s.meleeInReach, s.waiting};
      for (int i = 0; i < 5; ++i) sums[i] += counts[i];
    }
  }
  const char* names[5] = {"seeing_player", "walking", "attacking", "melee_in_reach", "waiting"};
  for (int i = 0; i < 5; ++i) state.counters[names[i]] = sums[i] / kTimedFrames;
}
BENCHMARK(BM_FightingFighterStates)->Arg(100)->Arg(300)->Arg(1000)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_FightingFighterScaling(benchmark::State& state) {
  double ms[3] = {}, cpu[3] = {};
  const int sizes[3] = {100, 300, 1000};
  for (auto _ : state) {
    for (int i = 0; i < 3; ++i) {
      state.PauseTiming();
      FightingField field(sizes[i]);
      state.ResumeTiming();
      const FightingField::FrameCost cost = field.TimeFrames();
      ms[i] = cost.wallMs;
      cpu[i] = cost.cpuMs;
    }
  }
  state.counters["ms_100"] = ms[0];
  state.counters["ms_300"] = ms[1];
  state.counters["ms_1000"] = ms[2];
  state.counters["ratio_1000_over_100"] = ms[0] > 0 ? ms[2] / ms[0] : 0;
  state.counters["real_time_300"] = ms[1] > 0 ? 1000.0 / 60.0 / ms[1] : 0;
  state.counters["cpu_ms_100"] = cpu[0];
  state.counters["cpu_ms_300"] = cpu[1];
  state.counters["cpu_ms_1000"] = cpu[2];
  state.counters["cpu_ratio_1000_over_100"] = cpu[0] > 0 ? cpu[2] / cpu[0] : 0;
}
BENCHMARK(BM_FightingFighterScaling)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace cagebreak
