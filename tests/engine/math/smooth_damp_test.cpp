// Smooth damping against values worked out step by step in single precision (every operation
// rounded to float, in the order of the library). The library only uses + - * / and sqrt, which
// are exactly rounded, and is built without fused multiply-adds, so the bits must match.
#include "engine/math/smooth_damp.h"

#include <gtest/gtest.h>

namespace cb {
namespace {

constexpr float kDt60 = 0.0166666675f;  // float(1 / 60)

struct ScalarCase {
  const char* what;
  float current, target, velocity, smoothTime, deltaTime, maxSpeed;
  float expected, expectedVelocity;
};

TEST(SmoothDamp, FloatStepsMatchTheTable) {
  const ScalarCase cases[] = {
      {"from rest", 0.0f, 10.0f, 0.0f, 0.3f, kDt60, kNoMaxSpeed, 0.0559206009f, 6.6293869f},
      {"downwards, moving", 10.0f, -2.0f, -1.0f, 1.0f, 0.1f, kNoMaxSpeed, 9.71094418f, -4.58610392f},
      // Max speed 2 with smooth time 0.5: the gap is cut to 1 before the step.
      {"max speed", 0.0f, 10.0f, 0.0f, 0.5f, 0.02f, 2.0f, 0.00294709206f, 0.295423061f},
      {"max speed, other side", 3.0f, 1.0f, -0.5f, 0.2f, 0.05f, 1.5f, 2.95767355f, -1.06100798f},
      {"negative max speed counts as zero", 0.0f, 10.0f, 0.0f, 0.5f, 0.02f, -3.0f, 0.0f, 0.0f},
      // Smooth time 0 is raised to 0.0001: almost all of the gap goes in one step.
      {"zero smooth time", 0.0f, 5.0f, 0.0f, 0.0f, kDt60, kNoMaxSpeed, 4.99980927f, 3.80631661f},
      // The step would pass the target: it lands on it and the velocity is dropped.
      {"overshoot", 0.0f, 1.0f, 100.0f, 0.3f, 0.1f, kNoMaxSpeed, 1.0f, 0.0f},
      // No time passes: the value stays (to rounding) and the velocity is kept.
      {"zero dt", 0.1f, 0.7f, 3.0f, 0.2f, 0.0f, kNoMaxSpeed, 0.100000024f, 3.0f},
  };
  for (const auto& c : cases) {
    float v = c.velocity;
    EXPECT_EQ(SmoothDamp(c.current, c.target, v, c.smoothTime, c.deltaTime, c.maxSpeed), c.expected)
        << c.what;
    EXPECT_EQ(v, c.expectedVelocity) << c.what;
  }
}

TEST(SmoothDamp, VelocityCarriesOverManySteps) {
  float p = 0, v = 0;
  for (int i = 0; i < 30; ++i) p = SmoothDamp(p, 10.0f, v, 0.3f, kDt60);
  EXPECT_EQ(p, 8.44748497f);
  EXPECT_EQ(v, 7.96161127f);
}

TEST(SmoothDamp, Vec3StepsMatchTheTable) {
  struct Case {
    const char* what;
    Vec3 current, target, velocity;
    float smoothTime, deltaTime, maxSpeed;
    Vec3 expected, expectedVelocity;
  };
  const Case cases[] = {
      {"from rest", {1, 2, 3}, {4, -2, 3}, {0, 0, 0}, 0.25f, 0.02f, kNoMaxSpeed,
       {1.03388166f, 1.95482421f, 3.0f}, {3.27295804f, -4.36394405f, 0.0f}},
      // The gap of length 5 is cut to 5 * 0.25 = 1.25 along its direction.
      {"max speed", {1, 2, 3}, {4, -2, 3}, {0, 0, 0}, 0.25f, 0.02f, 5.0f,
       {1.00847042f, 1.98870611f, 3.0f}, {0.81823951f, -1.09098601f, 0.0f}},
      {"moving, under the max", {2, 0.5f, -1}, {0, 1, 0}, {0.3f, -0.2f, 0.1f}, 0.4f, 0.02f, 8.0f,
       {1.99631703f, 0.498658359f, -0.993633807f}, {-0.660612583f, 0.0633464232f, 0.533919752f}},
      {"overshoot", {0, 0, 0}, {1, 0, 0}, {50, 0, 0}, 0.3f, 0.1f, kNoMaxSpeed, {1, 0, 0}, {0, 0, 0}},
      {"zero dt", {0.1f, -0.3f, 0.7f}, {5, 5, 5}, {1, 2, 3}, 0.5f, 0.0f, kNoMaxSpeed,
       {0.0999999046f, -0.300000191f, 0.699999809f}, {1, 2, 3}},
  };
  for (const auto& c : cases) {
    Vec3 v = c.velocity;
    EXPECT_EQ(SmoothDamp(c.current, c.target, v, c.smoothTime, c.deltaTime, c.maxSpeed), c.expected)
        << c.what;
    EXPECT_EQ(v, c.expectedVelocity) << c.what;
  }
}

TEST(SmoothDamp, CoinMagnetOverTwentySteps) {
  // A coin pulled to the player's point at height 1, capped at 3 units per second.
  Vec3 p{2, 0.5f, -1}, v{};
  for (int i = 0; i < 20; ++i) p = SmoothDamp(p, Vec3{0, 1, 0}, v, 0.4f, 0.02f, 3.0f);
  EXPECT_EQ(p, Vec3(1.22499013f, 0.693752348f, -0.612495065f));
  EXPECT_EQ(v, Vec3(-2.51217961f, 0.628045082f, 1.25608981f));
  // The cap holds: the speed never goes above 3.
  EXPECT_LE(v.Length(), 3.0f);
}

TEST(SmoothDamp, Vec2StepsMatchTheTable) {
  Vec2 v{};
  EXPECT_EQ(SmoothDamp(Vec2{0, 0}, Vec2{3, 4}, v, 0.3f, kDt60), Vec2(0.0167760849f, 0.0223677158f));
  EXPECT_EQ(v, Vec2(1.98881614f, 2.65175462f));
  v = {1, -1};
  EXPECT_EQ(SmoothDamp(Vec2{0, 0}, Vec2{3, 4}, v, 0.3f, kDt60, 2.0f), Vec2(0.016929239f, -0.012231946f));
  EXPECT_EQ(v, Vec2(1.03418434f, -0.477315813f));
}

TEST(SmoothDamp, ReachesTheTargetWithoutPassingIt) {
  // Critically damped: from rest it closes in monotonically and never crosses.
  Vec3 p{0, 0, 0}, v{};
  const Vec3 target{3, 0, -4};
  float lastGap = 5.0f;
  for (int i = 0; i < 600; ++i) {
    p = SmoothDamp(p, target, v, 0.2f, kDt60);
    float gap = (target - p).Length();
    ASSERT_LE(gap, lastGap) << "step " << i;
    ASSERT_LE(Dot(target, p - target), 0.0f) << "passed the target at step " << i;
    lastGap = gap;
  }
  EXPECT_LT(lastGap, 1e-4f);
}

}  // namespace
}  // namespace cb
