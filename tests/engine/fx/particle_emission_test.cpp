// How many particles an effect has out over time: bursts, rates, cycles and lifetimes.
#include <gtest/gtest.h>

#include <limits>

#include "fx_fixture.h"

namespace cb::test {
namespace {

TEST(ParticleEmission, BurstComesOutOnceAndDiesAtTheEndOfItsLifetime) {
  FxScene fx;
  ParticleEffect& e = fx.AddEffect();
  e.duration = 0.5f;
  e.startLifetime = {1, 1};
  e.bursts = {{0, 12}, {0.25f, 3}};
  fx.Run(1);  // started
  EXPECT_EQ(e.particleCount(), 0) << "nothing before Play";
  e.Play();
  fx.Run(1);
  EXPECT_EQ(e.particleCount(), 12);
  EXPECT_TRUE(e.IsPlaying());
  fx.Run(3);  // 0.3 s into the cycle: the second burst is out
  EXPECT_EQ(e.particleCount(), 15);
  fx.Run(5);  // the cycle has ended; nothing more comes
  EXPECT_EQ(e.particleCount(), 15);
  EXPECT_FALSE(e.IsEmitting());
  EXPECT_TRUE(e.IsPlaying()) << "still playing while its particles live";
  fx.Run(2);  // 1.1 s: the first burst is gone, the second (out at 0.3 s) lives on
  EXPECT_EQ(e.particleCount(), 3);
  fx.Run(3);
  EXPECT_EQ(e.particleCount(), 0);
  EXPECT_FALSE(e.IsPlaying());
}

// The rate is a running total over the cycle, so the frame length does not change the count.
TEST(ParticleEmission, RateGivesTheSameCountAtAnyFrameLength) {
  struct Case {
    float dt;
    int frames;
    int expected;
  };
  for (Case c : {Case{0.05f, 18, 18}, Case{0.3f, 3, 18}, Case{0.9f, 1, 18}, Case{0.05f, 40, 20},
                 Case{3.0f, 1, 20}}) {
    FxScene fx;
    ParticleEffect& e = fx.AddEffect();
    e.duration = 1;
    e.rateOverTime = 20;
    e.startLifetime = {10, 10};
    fx.Run(1);
    e.Play();
    fx.Run(c.frames, c.dt);
    EXPECT_EQ(e.particleCount(), c.expected) << "dt " << c.dt << " frames " << c.frames;
  }
}

TEST(ParticleEmission, LoopingEffectRepeatsItsBurstsEveryCycleEvenInOneLongFrame) {
  FxScene fx;
  ParticleEffect& e = fx.AddEffect();
  e.duration = 0.5f;
  e.loop = true;
  e.bursts = {{0, 5}};
  e.startLifetime = {10, 10};
  fx.Run(1);
  e.Play();
  fx.Run(1, 1.6f);  // cycles begin at 0, 0.5, 1.0 and 1.5 s
  EXPECT_EQ(e.particleCount(), 20);
  EXPECT_TRUE(e.IsEmitting());
  EXPECT_NEAR(e.cycleTime(), 0.1f, 1e-4f);
}

// A frame of hours (an enormous time scale) must not walk every 10 ms cycle it spans.
TEST(ParticleEmission, AFrameSpanningMillionsOfCyclesEndsAndKeepsTheEffectSound) {
  for (float dt : {1e7f, std::numeric_limits<float>::infinity()}) {
    FxScene fx;
    ParticleEffect& e = fx.AddEffect();
    e.duration = 0.01f;
    e.loop = true;
    e.rateOverTime = 100;
    e.startLifetime = {1e9f, 1e9f};
    fx.Run(1);
    e.Play();
    fx.scene.time().SetTimeScale(dt);
    fx.Run(1, 1.0f);
    fx.scene.time().SetTimeScale(1);
    fx.Run(1);
    EXPECT_TRUE(e.IsEmitting()) << dt;
    EXPECT_GE(e.cycleTime(), 0) << dt;
    EXPECT_LE(e.cycleTime(), 0.01f) << dt;
    EXPECT_LE(e.particleCount(), e.maxParticles);
  }
}

TEST(ParticleEmission, MaxParticlesCapsTheCount) {
  FxScene fx;
  ParticleEffect& e = fx.AddEffect();
  e.bursts = {{0, 50}};
  e.maxParticles = 30;
  fx.Run(1);
  e.Play();
  fx.Run(1);
  EXPECT_EQ(e.particleCount(), 30);
}

TEST(ParticleEmission, GravityAndDragShapeTheFlight) {
  FxScene fx;
  ParticleEffect& e = fx.AddEffect();
  e.bursts = {{0, 1}};
  e.startSpeed = {0, 0};
  e.startLifetime = {5, 5};
  e.gravityScale = 2;
  fx.Run(1);
  e.Play();
  fx.Run(11);  // emitted in the first frame, then ten steps of 0.1 s
  ASSERT_EQ(e.particleCount(), 1);
  EXPECT_NEAR(e.particles()[0].velocity.y, -2 * 9.81f, 1e-3f);
  // Semi-implicit steps: the fall is g*2 * dt^2 * (1 + 2 + ... + 10).
  EXPECT_NEAR(e.particles()[0].position.y, -19.62f * 0.01f * 55, 1e-3f);
}

TEST(ParticleEmission, SameSeedSameParticlesOtherSeedOtherParticles) {
  auto run = [](uint64_t seed) {
    FxScene fx(seed);
    ParticleEffect& e = fx.AddEffect();
    e.shape = EmitterShape::Cone;
    e.shapeRadius = 0.2f;
    e.startSpeed = {2, 6};
    e.startSize = {0.1f, 0.3f};
    e.startLifetime = {1, 2};
    e.rateOverTime = 40;
    e.gravityScale = 0.5f;
    fx.Run(1);
    e.Play();
    fx.Run(7);
    std::vector<float> out;
    for (const Particle& p : e.particles()) {
      out.insert(out.end(), {p.position.x, p.position.y, p.position.z, p.size, p.lifetime});
    }
    return out;
  };
  std::vector<float> a = run(3);
  ASSERT_FALSE(a.empty());
  EXPECT_EQ(a, run(3));
  EXPECT_NE(a, run(4));
}

TEST(ParticleEmission, ConeSendsParticlesAlongTheEffectsForwardAxis) {
  FxScene fx;
  ParticleEffect& e = fx.AddEffect();
  e.shape = EmitterShape::Cone;
  e.coneAngle = 10;
  e.bursts = {{0, 40}};
  e.sceneObject().transform().SetRotation(Quat::Euler(0, 90, 0));  // forward is now +x
  fx.Run(1);
  e.Play();
  fx.Run(1);
  for (const Particle& p : e.particles()) {
    EXPECT_LE(Angle(p.velocity, Vec3::Right()), 10.01f);
  }
}

}  // namespace
}  // namespace cb::test
