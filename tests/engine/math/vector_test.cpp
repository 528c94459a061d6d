// Vector helpers against hand-worked values, in the left-handed y-up frame.
#include "engine/math/vector.h"

#include <gtest/gtest.h>

#include "tests/engine/math/near.h"

namespace cb {
namespace {

using test::Near;

TEST(Vector, CrossFollowsTheLeftHandedFrame) {
  static_assert(Cross(Vec3::Right(), Vec3::Up()) == Vec3::Forward());
  static_assert(Cross(Vec3::Up(), Vec3::Forward()) == Vec3::Right());
  static_assert(Cross(Vec3::Forward(), Vec3::Right()) == Vec3::Up());
  static_assert(Cross(Vec3{1, 2, 3}, Vec3{4, 5, 6}) == Vec3{-3, 6, -3});
  static_assert(Dot(Vec3{1, 2, 3}, Vec3{4, -5, 6}) == 12);
  static_assert(Scale(Vec3{1, 2, 3}, Vec3{2, 0.5f, -1}) == Vec3{2, 1, -3});
  // A flattened axis (scale 0) keeps its value instead of turning infinite.
  static_assert(DivideSafe(Vec3{2, 1, -3}, Vec3{2, 0, -1}) == Vec3{1, 1, 3});
}

TEST(Vector, NormalizedLengthAndTinyVectors) {
  EXPECT_TRUE(Near(Vec3{3, 0, 4}.Normalized(), {0.6f, 0, 0.8f}, 1e-7f));
  EXPECT_EQ(Vec3(3, 0, 4).Length(), 5.0f);
  EXPECT_EQ(Distance(Vec3{1, 1, 1}, Vec3{1, 4, 5}), 5.0f);
  // Length 1e-5 or less gives zero, not NaNs; just above gives a unit vector.
  EXPECT_EQ(Vec3(1e-5f, 0, 0).Normalized(), Vec3::Zero());
  EXPECT_EQ(Vec3::Zero().Normalized(), Vec3::Zero());
  EXPECT_TRUE(Near(Vec3(2e-5f, 0, 0).Normalized(), Vec3::Right(), 1e-7f));
  EXPECT_EQ(Vec2(0, 1e-5f).Normalized(), Vec2::Zero());
  Vec2 n = Vec2{-3, 4}.Normalized();
  EXPECT_FLOAT_EQ(n.x, -0.6f);
  EXPECT_FLOAT_EQ(n.y, 0.8f);
  EXPECT_EQ(Distance(Vec2{0, 0}, Vec2{3, 4}), 5.0f);
}

TEST(Vector, AngleBetweenDirections) {
  struct Case {
    Vec3 from, to;
    float expected;
  };
  // Right angles, halves and opposites are exact: cone tests compare with < half the angle.
  const Case exact[] = {
      {Vec3::Forward(), Vec3::Right(), 90},   {Vec3::Forward(), Vec3::Back(), 180},
      {Vec3::Forward(), {1, 0, 1}, 45},       {{0, 0, 3}, {0, 0, 0.5f}, 0},
      {Vec3::Zero(), Vec3::Right(), 0},       {Vec3::Up(), {0, -2, 0}, 180},
  };
  for (const auto& c : exact) EXPECT_EQ(Angle(c.from, c.to), c.expected);
  EXPECT_FLOAT_EQ(Angle(Vec3::Forward(), {1, 0, 1.7320508f}), 30.0f);
  // atan(0.001) = 0.05729576 degrees; an acos-based angle is off by about 2% here.
  EXPECT_FLOAT_EQ(Angle(Vec3::Right(), {1, 1e-3f, 0}), 0.05729576f);
}

TEST(Vector, ClampMoveTowardsLerpMinMax) {
  EXPECT_TRUE(Near(ClampMagnitude(Vec3{3, 4, 0}, 2), {1.2f, 1.6f, 0}, 1e-6f));
  EXPECT_EQ(ClampMagnitude(Vec3{1, 0, 0}, 2), Vec3(1, 0, 0));
  Vec2 c = ClampMagnitude(Vec2{0, -10}, 2.5f);
  EXPECT_EQ(c, Vec2(0, -2.5f));

  EXPECT_TRUE(Near(MoveTowards({0, 0, 0}, {3, 4, 0}, 1), {0.6f, 0.8f, 0}, 1e-6f));
  EXPECT_EQ(MoveTowards({0.1f, 0.2f, 0.3f}, {3, 4, 0}, 10), Vec3(3, 4, 0));  // lands exactly
  EXPECT_EQ(MoveTowards({3, 4, 0}, {3, 4, 0}, 0), Vec3(3, 4, 0));
  EXPECT_TRUE(Near(MoveTowards({0, 0, 0}, {0, 0, 2}, -1), {0, 0, -1}, 1e-6f));

  EXPECT_EQ(Lerp(Vec3{0, 0, 0}, Vec3{4, 8, -4}, 0.25f), Vec3(1, 2, -1));
  EXPECT_EQ(Lerp(Vec3{0, 0, 0}, Vec3{4, 8, -4}, 3.0f), Vec3(4, 8, -4));  // clamped
  EXPECT_EQ(Lerp(Vec3{0, 0, 0}, Vec3{4, 8, -4}, -1.0f), Vec3(0, 0, 0));
  EXPECT_EQ(LerpUnclamped(Vec3{0, 0, 0}, Vec3{4, 8, -4}, 1.5f), Vec3(6, 12, -6));
  EXPECT_EQ(Lerp(Vec2{0, 0}, Vec2{4, 8}, 0.5f), Vec2(2, 4));

  EXPECT_EQ(Min(Vec3{1, 5, -2}, Vec3{3, -1, -2}), Vec3(1, -1, -2));
  EXPECT_EQ(Max(Vec3{1, 5, -2}, Vec3{3, -1, -2}), Vec3(3, 5, -2));
}

}  // namespace
}  // namespace cb
