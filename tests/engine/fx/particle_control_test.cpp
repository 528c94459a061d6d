// Playing, stopping, tinting and detaching effects, and effects that clean up after themselves.
#include <gtest/gtest.h>

#include "fx_fixture.h"

namespace cb::test {
namespace {

// Drives effects through Play, Stop, activation and destruction in a fresh FxScene, where a frame
// is 0.1 s unless told otherwise, and reads back particle counts and flags. Most tests run one
// frame before Play so the effect has started. Lifetimes are often set far longer than the run, so
// a count shows what was emitted with nothing yet expired.
TEST(ParticleControl, PlayAndStopReachTheEffectsBelow) {
  FxScene fx;
  ParticleEffect& root = fx.AddEffect("Death");
  ParticleEffect& sparks = fx.AddEffect("Sparks", &root.sceneObject());
  for (ParticleEffect* e : {&root, &sparks}) {
    e->rateOverTime = 10;
    e->startLifetime = {5, 5};
    e->loop = true;
  }
  fx.Run(1);
  root.Play();
  EXPECT_TRUE(sparks.IsPlaying());
  fx.Run(5);
  // 10 per second over 5 frames of 0.1 s gives 5, and the child got there through the root's Play
  // alone.
  EXPECT_EQ(sparks.particleCount(), 5);

  root.Stop();  // emission stops, what is out runs on
  // Stop ends IsPlaying at once even with particles still out, unlike a cycle that runs out by
  // itself, which keeps playing until its last particle dies.
  EXPECT_FALSE(root.IsPlaying());
  EXPECT_FALSE(sparks.IsEmitting());
  fx.Run(2);
  EXPECT_EQ(sparks.particleCount(), 5);

  root.Play(false);  // only the root
  EXPECT_FALSE(sparks.IsPlaying());
  // With true the call reaches the child as well, whose five particles were still flying.
  root.Stop(true, StopBehavior::StopEmittingAndClear);
  EXPECT_EQ(root.particleCount(), 0);
  EXPECT_EQ(sparks.particleCount(), 0);
}

TEST(ParticleControl, StartColourSetAtRunTimeTintsTheParticlesEmittedAfterwards) {
  FxScene fx;
  ParticleEffect& e = fx.AddEffect();
  e.bursts = {{0, 4}};
  e.duration = 0.1f;
  e.startLifetime = {5, 5};
  e.endAlpha = 0;
  fx.Run(1);
  e.Play();
  fx.Run(1);
  const Color bodyColour{0.9f, 0.2f, 0.1f, 1};
  e.startColor = bodyColour;
  fx.Run(2);  // the first cycle is over
  e.Play();
  fx.Run(1);
  // Four from each Play: the first burst lives 5 s, so it is still out when the second joins it.
  // New particles come after older ones, which the index ranges below rely on.
  ASSERT_EQ(e.particleCount(), 8);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(e.particles()[i].color.r, 1.0f) << "earlier ones keep theirs";
  for (int i = 4; i < 8; ++i) {
    EXPECT_EQ(e.particles()[i].color.r, bodyColour.r);
    EXPECT_EQ(e.particles()[i].color.g, bodyColour.g);
  }
  fx.Run(25);  // half their life: alpha fades towards endAlpha
  // 2.5 s of a 5 s life takes alpha from 1 halfway to 0. The tolerance equals one frame of fading,
  // 0.1 / 5 = 0.02.
  EXPECT_NEAR(e.particles()[7].color.a, 0.5f, 0.02f);
}

TEST(ParticleControl, DetachedEffectOutlivesItsFormerParent) {
  FxScene fx;
  SceneObject& rocket = fx.scene.CreateObject("Rocket");
  rocket.transform().SetPosition({3, 1, 0});
  ParticleEffect& boom = fx.AddEffect("Explosion", &rocket);
  boom.rateOverTime = 10;
  boom.duration = 2;
  boom.startLifetime = {5, 5};
  fx.Run(1);

  boom.sceneObject().SetParent(nullptr);  // keeps its world place
  boom.Play();
  fx.scene.Destroy(&rocket);
  fx.Run(10);
  ASSERT_FALSE(boom.destroyed());
  EXPECT_TRUE(boom.IsPlaying());
  // One second at 10 per second, inside the 2 s duration, so emission went on after the parent was
  // gone.
  EXPECT_EQ(boom.particleCount(), 10);
  EXPECT_EQ(boom.sceneObject().transform().position(), (Vec3{3, 1, 0}));
}

TEST(ParticleControl, WorldParticlesStayBehindLocalParticlesRideAlong) {
  for (SimulationSpace space : {SimulationSpace::World, SimulationSpace::Local}) {
    FxScene fx;
    ParticleEffect& e = fx.AddEffect();
    e.simulationSpace = space;
    e.bursts = {{0, 1}};
    // With no start speed, a change in z can come only from moving the object.
    e.startSpeed = {0, 0};
    fx.Run(1);
    e.Play();
    fx.Run(1);
    e.sceneObject().transform().SetPosition({0, 0, 4});
    fx.Run(1);
    ASSERT_EQ(e.particleCount(), 1);
    float z = e.ParticleWorldPosition(e.particles()[0]).z;
    EXPECT_EQ(z, space == SimulationSpace::World ? 0.0f : 4.0f);
  }
}

TEST(ParticleControl, PlayOnStartAndReactivation) {
  FxScene fx;
  ParticleEffect& e = fx.AddEffect();
  e.playOnStart = true;
  e.bursts = {{0, 3}};
  e.startLifetime = {5, 5};
  fx.Run(1);
  EXPECT_EQ(e.particleCount(), 3);
  e.sceneObject().SetActive(false);
  EXPECT_EQ(e.particleCount(), 0) << "an inactive effect keeps nothing";
  EXPECT_FALSE(e.IsPlaying());
  // Reactivation plays again at once, but the burst comes out only when the next frame runs.
  e.sceneObject().SetActive(true);
  EXPECT_TRUE(e.IsPlaying());
  fx.Run(1);
  EXPECT_EQ(e.particleCount(), 3);
}

TEST(ParticleControl, DestroyWhenDoneRemovesTheObjectAfterItsLastParticle) {
  FxScene fx;
  ParticleEffect& e = fx.AddEffect();
  e.destroyWhenDone = true;
  e.duration = 0.2f;
  e.bursts = {{0, 2}};
  e.startLifetime = {0.5f, 0.5f};
  Ref<SceneObject> handle = &e.sceneObject();
  fx.Run(3);
  EXPECT_TRUE(handle) << "not before it has played";
  e.Play();
  fx.Run(4);
  EXPECT_TRUE(handle);
  // 0.7 s after Play, past the 0.5 s lifetime; at 0.4 s the particles were still out. From here e
  // refers to a removed component and must not be used.
  fx.Run(3);
  EXPECT_FALSE(handle);

  // An effect done before the one below it waits for it, frame after frame.
  ParticleEffect& parent = fx.AddEffect("Burst");
  parent.destroyWhenDone = true;
  parent.duration = 0.2f;
  parent.bursts = {{0, 2}};
  parent.startLifetime = {0.3f, 0.3f};
  ParticleEffect& sparks = fx.AddEffect("Sparks", &parent.sceneObject());
  sparks.duration = 0.2f;
  sparks.bursts = {{0, 2}};
  sparks.startLifetime = {1.5f, 1.5f};
  Ref<SceneObject> burst = &parent.sceneObject();
  parent.Play();
  fx.Run(5);
  EXPECT_EQ(parent.particleCount(), 0);
  EXPECT_TRUE(burst) << "its sparks still fly";
  // 1.7 s in all, past the sparks' 1.5 s, whereas the parent's own particles ended at 0.3 s.
  fx.Run(12);
  EXPECT_FALSE(burst);
}

}  // namespace
}  // namespace cb::test
