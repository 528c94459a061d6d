// Scalar helpers against hand-worked values.
#include "engine/math/scalar.h"

#include <gtest/gtest.h>

namespace cb {
namespace {

// Compass directions in the game are built from this exact single-precision value.
static_assert(kDegToRad == 0.0174532924f);

TEST(Scalar, ClampLerpAndInverseLerp) {
  EXPECT_EQ(Clamp(5.0f, 0.0f, 3.0f), 3.0f);
  EXPECT_EQ(Clamp(-1.0f, 0.0f, 3.0f), 0.0f);
  EXPECT_EQ(Clamp(7, 1, 4), 4);
  EXPECT_EQ(Clamp01(1.5f), 1.0f);
  EXPECT_EQ(Clamp01(0.25f), 0.25f);
  EXPECT_EQ(Lerp(10.0f, 20.0f, 0.25f), 12.5f);
  EXPECT_EQ(Lerp(10.0f, 20.0f, 4.0f), 20.0f);  // a large speed * dt stops at the end
  EXPECT_EQ(Lerp(10.0f, 20.0f, -1.0f), 10.0f);
  EXPECT_EQ(LerpUnclamped(10.0f, 20.0f, 1.5f), 25.0f);
  EXPECT_EQ(InverseLerp(10.0f, 20.0f, 12.5f), 0.25f);
  EXPECT_EQ(InverseLerp(20.0f, 10.0f, 12.5f), 0.75f);
  EXPECT_EQ(InverseLerp(10.0f, 20.0f, 30.0f), 1.0f);
  EXPECT_EQ(InverseLerp(5.0f, 5.0f, 5.0f), 0.0f);  // empty range: no division by zero
}

TEST(Scalar, MoveTowardsStopsOnTheTarget) {
  EXPECT_EQ(MoveTowards(0.0f, 10.0f, 3.0f), 3.0f);
  EXPECT_EQ(MoveTowards(0.0f, -10.0f, 3.0f), -3.0f);
  EXPECT_EQ(MoveTowards(9.0f, 10.0f, 3.0f), 10.0f);
  EXPECT_EQ(MoveTowards(0.1f, 0.3f, 1.0f), 0.3f);  // exactly, not 0.1 + 0.2
  EXPECT_EQ(MoveTowards(0.0f, 10.0f, -2.0f), -2.0f);
}

TEST(Scalar, Approximately) {
  EXPECT_TRUE(Approximately(1.0f, 1.0f + 1.1920929e-7f));
  EXPECT_FALSE(Approximately(1.0f, 1.00001f));
  EXPECT_TRUE(Approximately(0.0f, 1e-7f));
  EXPECT_FALSE(Approximately(0.0f, 1e-5f));
  EXPECT_TRUE(Approximately(1e6f, 1e6f + 0.5f));  // relative at large magnitudes
}

TEST(Scalar, RepeatAndDeltaAngle) {
  EXPECT_EQ(Repeat(370.0f, 360.0f), 10.0f);
  EXPECT_EQ(Repeat(-1.0f, 360.0f), 359.0f);
  EXPECT_EQ(Repeat(-1e-9f, 360.0f), 0.0f);  // would round to 360 otherwise
  struct Case {
    float current, target, expected;
  };
  const Case cases[] = {
      {10, 350, -20}, {350, 10, 20}, {0, 180, 180}, {0, -180, 180}, {0, 540, 180},
      {90, -270, 0},  {0, 181, -179}, {-720, 45, 45}, {0, 0, 0},
  };
  for (const auto& c : cases)
    EXPECT_EQ(DeltaAngle(c.current, c.target), c.expected) << c.current << " -> " << c.target;
}

}  // namespace
}  // namespace cb
