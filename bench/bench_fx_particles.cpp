// Cost of particle simulation per frame: N looping effects emitting 40 particles a second
// each with gravity and drag (about 40 live particles apiece at a 1 s lifetime).
#include <benchmark/benchmark.h>

#include "engine/core/scene.h"
#include "engine/fx/particle_effect.h"

namespace cb {
namespace {

void BM_ParticleEffectsFrame(benchmark::State& state) {
  Scene scene;
  for (int i = 0; i < state.range(0); ++i) {
    auto& e = scene.CreateObject("Effect").AddComponent<ParticleEffect>();
    e.loop = true;
    e.rateOverTime = 40;
    e.startLifetime = {0.8f, 1.2f};
    e.startSpeed = {1, 3};
    e.gravityScale = 0.5f;
    e.drag = 0.5f;
    e.shape = EmitterShape::Sphere;
    e.shapeRadius = 0.3f;
  }
  for (int i = 0; i < 90; ++i) scene.RunFrame(1 / 60.0f);  // reach the steady count
  for (auto _ : state) scene.RunFrame(1 / 60.0f);
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ParticleEffectsFrame)->Arg(10)->Arg(50)->Arg(200)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace cb
