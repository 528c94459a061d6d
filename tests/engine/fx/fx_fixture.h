#pragma once
// A scene with one effect at the origin, stepped at a fixed frame time.
#include "engine/core/scene.h"
#include "engine/fx/particle_effect.h"

namespace cb::test {

struct FxScene {
  explicit FxScene(uint64_t seed = 7) : scene(Scene::Options{seed}) {}

  // An effect that does not play by itself: the tests decide when.
  ParticleEffect& AddEffect(const char* name = "Effect", SceneObject* parent = nullptr) {
    SceneObject& o = scene.CreateObject(name, parent);
    auto& e = o.AddComponent<ParticleEffect>();
    e.playOnStart = false;
    e.startSpeed = {1, 1};
    return e;
  }
  void Run(int frames, float dt = 0.1f) {
    for (int i = 0; i < frames; ++i) scene.RunFrame(dt);
  }

  Scene scene;
};

}  // namespace cb::test
