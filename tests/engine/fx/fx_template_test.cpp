// The shipped effect templates load through the template loader and behave as the game uses them.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/scene.h"
#include "engine/core/template_asset.h"
#include "engine/fx/particle_effect.h"
#include "engine/fx/register.h"
#include "engine/scene/register.h"

namespace cb::test {
namespace {

// Loads the effect templates under templates/fx through a real asset library and steps the scene
// at 0.02 s a frame. Spawn turns a template into a scene object, one frame is run, then Play on
// the root effect starts what the checks count. Members are built in declaration order, so the
// library exists before the scene takes its address, and the scene is torn down first. The
// "assets" path is relative, so the tests depend on the working directory.
class ShippedEffects : public ::testing::Test {
 protected:
  ShippedEffects() : assets("assets"), scene(Scene::Options{5, false, &assets}) {
    RegisterFxTypes(types);
    RegisterSceneAssets(assets, types);
  }
  SceneObject& Spawn(const std::string& name) {
    return scene.Instantiate(*assets.Load<TemplateAsset>("templates/fx/" + name + ".json"));
  }
  void Run(int frames) {
    for (int i = 0; i < frames; ++i) scene.RunFrame(0.02f);
  }
  TypeRegistry types;
  AssetLibrary assets;
  Scene scene;
};

TEST_F(ShippedEffects, EveryTemplateLoadsAndShowsParticlesWhenPlayed) {
  for (const char* name : {"muzzle_flash", "bullet_impact", "blood_hit", "death_burst", "rocket_explosion",
                           "coin_sparkle", "heal"}) {
    SceneObject& o = Spawn(name);
    auto* effect = o.GetComponent<ParticleEffect>();
    ASSERT_NE(effect, nullptr) << name;
    Run(1);
    effect->Play();
    int most = 0;  // within half a second, the slowest sparkle has shown
    Ref<SceneObject> alive = &o;  // one-shot effects remove themselves when done
    for (int frame = 0; frame < 25 && alive; ++frame) {
      Run(1);
      // The frame just run may have removed the object, and o would then dangle, so the Ref is
      // tested before o is touched.
      if (!alive) break;
      int particles = 0;
      for (ParticleEffect* e : o.GetComponentsInChildren<ParticleEffect>()) particles += e->particleCount();
      // The peak is kept because a short effect can be back at zero by the 25th frame (25 * 0.02 =
      // 0.5 s).
      most = std::max(most, particles);
    }
    EXPECT_GT(most, 0) << name;
  }
}

TEST_F(ShippedEffects, DeathBurstTintsItsFirstChild) {
  SceneObject& o = Spawn("death_burst");
  ASSERT_GE(o.childCount(), 1);
  auto* tint = o.child(0)->GetComponent<ParticleEffect>();
  ASSERT_NE(tint, nullptr) << "the death tint lives on the first child";
  Run(1);
  const Color body{0.2f, 0.4f, 0.9f, 1};
  // Set before Play because a start colour reaches only particles emitted after it is set.
  tint->startColor = body;
  o.GetComponent<ParticleEffect>()->Play();
  Run(1);
  ASSERT_GT(tint->particleCount(), 0);
  EXPECT_EQ(tint->particles()[0].color.b, body.b);
}

TEST_F(ShippedEffects, DetachedRocketExplosionPlaysOutAndRemovesItself) {
  SceneObject& rocket = scene.CreateObject("Rocket");
  rocket.transform().SetPosition({2, 1, 5});
  SceneObject& boom = scene.Instantiate(*assets.Load<TemplateAsset>("templates/fx/rocket_explosion.json"),
                                        &rocket);
  Ref<SceneObject> handle = &boom;
  Run(1);
  // Detached before the rocket is destroyed, so that the explosion does not go with its parent.
  boom.SetParent(nullptr);
  boom.GetComponent<ParticleEffect>()->Play();
  scene.Destroy(&rocket);
  Run(10);
  ASSERT_TRUE(handle);
  EXPECT_GT(boom.GetComponent<ParticleEffect>()->particleCount(), 0);
  Run(150);  // three seconds: every part has run out
  EXPECT_FALSE(handle);
}

}  // namespace
}  // namespace cb::test
