// Rotations in the left-handed, y-up frame against values worked out by hand:
// a positive turn about +y takes +z to +x, about +x takes +y to +z, about +z takes +x to +y.
#include "engine/math/quaternion.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstring>

#include "tests/engine/math/near.h"

namespace cb {
namespace {

using test::Near;
using test::SameRotation;

constexpr float kHalfSqrt2 = 0.70710678f;
constexpr float kHalfSqrt3 = 0.8660254f;

struct RotatedVector {
  const char* what;
  Quat rotation;
  Vec3 input;
  Vec3 expected;
};

TEST(Quaternion, RotatesBasisVectorsAndCombinedEulerAngles) {
  const RotatedVector cases[] = {
      {"yaw 90: forward to right", Quat::AngleAxis(90, Vec3::Up()), Vec3::Forward(), Vec3::Right()},
      {"yaw 90: right to back", Quat::AngleAxis(90, Vec3::Up()), Vec3::Right(), Vec3::Back()},
      {"yaw -90: forward to left", Quat::AngleAxis(-90, Vec3::Up()), Vec3::Forward(), Vec3::Left()},
      {"pitch 90: up to forward", Quat::AngleAxis(90, Vec3::Right()), Vec3::Up(), Vec3::Forward()},
      {"pitch 90: forward to down", Quat::AngleAxis(90, Vec3::Right()), Vec3::Forward(), Vec3::Down()},
      {"roll 90: right to up", Quat::AngleAxis(90, Vec3::Forward()), Vec3::Right(), Vec3::Up()},
      {"roll 90: up to left", Quat::AngleAxis(90, Vec3::Forward()), Vec3::Up(), Vec3::Left()},
      {"axis length ignored", Quat::AngleAxis(90, {0, 2.5f, 0}), Vec3::Forward(), Vec3::Right()},
      {"120 about (1,1,1) cycles x to y", Quat::AngleAxis(120, {1, 1, 1}), Vec3::Right(), Vec3::Up()},
      {"zero axis is no turn", Quat::AngleAxis(45, Vec3::Zero()), {1, 2, 3}, {1, 2, 3}},
      {"euler yaw only", Quat::Euler(0, 90, 0), Vec3::Forward(), Vec3::Right()},
      {"euler pitch 30 looks down", Quat::Euler(30, 0, 0), Vec3::Forward(), {0, -0.5f, kHalfSqrt3}},
      {"euler roll only", Quat::Euler(0, 0, 90), Vec3::Right(), Vec3::Up()},
      // Order matters: z first, then x, then y.
      {"pitch 30 then yaw 90", Quat::Euler(30, 90, 0), Vec3::Forward(), {kHalfSqrt3, -0.5f, 0}},
      {"roll 90 then yaw 90", Quat::Euler(0, 90, 90), Vec3::Up(), Vec3::Forward()},
      {"roll 90 then pitch 90", Quat::Euler(90, 0, 90), Vec3::Right(), Vec3::Forward()},
      {"pitch 45 then yaw 45", Quat::Euler(45, 45, 0), Vec3::Forward(), {0.5f, -kHalfSqrt2, 0.5f}},
      {"euler from a vector", Quat::Euler(Vec3{0, 0, 90}), Vec3::Right(), Vec3::Up()},
      {"composition: yaw 90 twice", Quat::Euler(0, 90, 0) * Quat::Euler(0, 90, 0),
       Vec3::Forward(), Vec3::Back()},
  };
  for (const auto& c : cases) EXPECT_TRUE(Near(c.rotation * c.input, c.expected)) << c.what;
}

TEST(Quaternion, AngleAxisComponentsAndExactHalfTurns) {
  // (axis * sin(angle / 2), cos(angle / 2))
  Quat yaw90 = Quat::AngleAxis(90, Vec3::Up());
  EXPECT_EQ(yaw90.x, 0.0f);
  EXPECT_FLOAT_EQ(yaw90.y, kHalfSqrt2);
  EXPECT_EQ(yaw90.z, 0.0f);
  EXPECT_FLOAT_EQ(yaw90.w, kHalfSqrt2);
  Quat roll60 = Quat::AngleAxis(60, Vec3::Forward());
  EXPECT_FLOAT_EQ(roll60.z, 0.5f);
  EXPECT_FLOAT_EQ(roll60.w, kHalfSqrt3);
  // Half turns have exact zeros, so a turned-around forward is exactly back.
  EXPECT_EQ(Quat::AngleAxis(180, Vec3::Up()), (Quat{0, 1, 0, 0}));
  EXPECT_EQ(Quat::AngleAxis(180, Vec3::Up()) * Vec3::Forward(), Vec3::Back());
  EXPECT_EQ(Quat::AngleAxis(360, Vec3::Up()), (Quat{0, 0, 0, -1}));
  EXPECT_EQ(Quat::AngleAxis(0, Vec3::Up()), Quat::Identity());
}

TEST(Quaternion, InverseUndoesTheRotation) {
  Quat q = Quat::Euler(20, -70, 35);
  EXPECT_TRUE(Near(q.Inverse() * (q * Vec3{1, -2, 3}), {1, -2, 3}));
  EXPECT_TRUE(SameRotation(q * q.Inverse(), Quat::Identity()));
}

TEST(Quaternion, DirectionsOfARotation) {
  Quat yaw90 = Quat::Euler(0, 90, 0);
  EXPECT_TRUE(Near(yaw90.Forward(), Vec3::Right()));
  EXPECT_TRUE(Near(yaw90.Right(), Vec3::Back()));
  EXPECT_TRUE(Near(yaw90.Up(), Vec3::Up()));
}

TEST(Quaternion, EulerAnglesReadBackInZeroTo360) {
  struct Case {
    Vec3 in, expected;
  };
  const Case cases[] = {
      {{0, 0, 0}, {0, 0, 0}},
      {{30, 45, 60}, {30, 45, 60}},
      {{-10, -20, -30}, {350, 340, 330}},
      {{80, 190, 359}, {80, 190, 359}},
      {{0, 720 + 15, 0}, {0, 15, 0}},
      {{89.5f, 20, 30}, {89.5f, 20, 30}},
      {{-89.5f, 200, 100}, {270.5f, 200, 100}},
      // Past vertical: pitch 120 is pitch 60 turned half round in yaw and roll.
      {{120, 0, 0}, {60, 180, 180}},
      // Straight up or down only y - z (pitch +90) or y + z (pitch -90) is defined; it all
      // goes into y.
      {{90, 30, 10}, {90, 20, 0}},
      {{-90, 30, 10}, {270, 40, 0}},
  };
  for (const auto& c : cases) {
    Vec3 e = Quat::Euler(c.in).EulerAngles();
    EXPECT_TRUE(Near(e, c.expected, 2e-3f)) << "Euler(" << c.in.x << ", " << c.in.y << ", " << c.in.z << ")";
    EXPECT_TRUE(e.x >= 0 && e.x < 360 && e.y >= 0 && e.y < 360 && e.z >= 0 && e.z < 360);
  }
  // Looking straight down gives +0, not -0, for the undefined angles.
  Vec3 down = Quat::Euler(90, 0, 0).EulerAngles();
  EXPECT_FALSE(std::signbit(down.y) || std::signbit(down.z));
}

TEST(Quaternion, EulerRoundTripHoldsUpToGimbalLock) {
  // Pitches close to +-90 are where a naive extraction loses the roll; the rotation must
  // survive Euler -> EulerAngles -> Euler to well under a hundredth of a degree.
  const float pitches[] = {-90, -89.999f, -89.99f, -89.9f, -60, 0, 45, 89.5f, 89.9f, 89.99f, 89.999f, 90};
  const float yaws[] = {0, 30, 200, -170};
  const float rolls[] = {0, 45, 300, -10};
  for (float x : pitches)
    for (float y : yaws)
      for (float z : rolls) {
        Quat q = Quat::Euler(x, y, z);
        EXPECT_TRUE(SameRotation(Quat::Euler(q.EulerAngles()), q, 1e-3)) << x << " " << y << " " << z;
      }
}

TEST(Quaternion, LookRotationFacesTheGivenDirection) {
  struct Case {
    const char* what;
    Vec3 forward, up;
    Quat expected;
  };
  const Case cases[] = {
      {"forward", Vec3::Forward(), Vec3::Up(), Quat::Identity()},
      {"right", Vec3::Right(), Vec3::Up(), Quat::Euler(0, 90, 0)},
      {"back", Vec3::Back(), Vec3::Up(), Quat::Euler(0, 180, 0)},
      {"left", Vec3::Left(), Vec3::Up(), Quat::Euler(0, 270, 0)},
      {"length ignored", {0, 0, 7}, {0, 3, 0}, Quat::Identity()},
      {"diagonal right-forward", {1, 0, 1}, Vec3::Up(), Quat::Euler(0, 45, 0)},
      {"diagonal down-forward", {0, -1, 1}, Vec3::Up(), Quat::Euler(45, 0, 0)},
      {"diagonal in three axes", {0.5f, -kHalfSqrt2, 0.5f}, Vec3::Up(), Quat::Euler(45, 45, 0)},
      {"up leaning forward still means up", Vec3::Forward(), {0, 1, 1}, Quat::Identity()},
      {"up along +x rolls", Vec3::Forward(), Vec3::Right(), Quat::Euler(0, 0, -90)},
      // Parallel to up the roll is open: the smallest turn from +z, a pure pitch.
      {"straight up", Vec3::Up(), Vec3::Up(), Quat::Euler(-90, 0, 0)},
      {"straight down", Vec3::Down(), Vec3::Up(), Quat::Euler(90, 0, 0)},
      {"zero up", Vec3::Right(), Vec3::Zero(), Quat::Euler(0, 90, 0)},
      {"zero forward", Vec3::Zero(), Vec3::Up(), Quat::Identity()},
  };
  for (const auto& c : cases) {
    Quat q = Quat::LookRotation(c.forward, c.up);
    EXPECT_TRUE(SameRotation(q, c.expected)) << c.what;
    EXPECT_NEAR(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w, 1.0f, 1e-6f) << c.what;
  }
  // The yaw read from a look rotation is what the yaw-only turns of the game use.
  EXPECT_NEAR(Quat::LookRotation({-1, 0, -1}).EulerAngles().y, 225.0f, 1e-3f);
  EXPECT_TRUE(Near(Quat::LookRotation(Vec3::Up()).Right(), Vec3::Right()));
}

TEST(Quaternion, NlerpTakesTheShorterArcAndClampsT) {
  Quat yaw90 = Quat::AngleAxis(90, Vec3::Up());
  Quat yaw90Negated{-yaw90.x, -yaw90.y, -yaw90.z, -yaw90.w};
  // The midpoint of equal-weight unit quaternions is the exact halfway rotation.
  EXPECT_TRUE(SameRotation(Nlerp(Quat::Identity(), yaw90, 0.5f), Quat::AngleAxis(45, Vec3::Up()), 1e-4));
  // -q is the same 90 degree turn; going the long way would give -135 degrees.
  EXPECT_TRUE(SameRotation(Nlerp(Quat::Identity(), yaw90Negated, 0.5f),
                           Quat::AngleAxis(45, Vec3::Up()), 1e-4));
  // Not a slerp: a quarter of the way is 2 atan(0.17678 / 0.92678) = 21.598 degrees.
  EXPECT_TRUE(SameRotation(Nlerp(Quat::Identity(), yaw90, 0.25f),
                           Quat::AngleAxis(21.598f, Vec3::Up()), 2e-3));
  EXPECT_TRUE(SameRotation(Nlerp(Quat::Identity(), yaw90, 3.0f), yaw90, 1e-4));
  EXPECT_TRUE(SameRotation(Nlerp(Quat::Identity(), yaw90, -1.0f), Quat::Identity(), 1e-4));
  // Unclamped: t = 2 goes past the end, 2 atan(1.41421 / 0.41421) = 147.36 degrees.
  EXPECT_TRUE(SameRotation(NlerpUnclamped(Quat::Identity(), yaw90, 2.0f),
                           Quat::AngleAxis(147.36f, Vec3::Up()), 2e-2));
  // A target that is not unit length (the yaw part of a look rotation) still gives a unit result.
  Quat look = Quat::LookRotation({1, -1, 1});
  Quat r = Nlerp(Quat::Identity(), {0, look.y, 0, look.w}, 1.0f);
  EXPECT_NEAR(r.x * r.x + r.y * r.y + r.z * r.z + r.w * r.w, 1.0f, 1e-6f);
  EXPECT_NEAR(r.EulerAngles().y, 45.0f, 1e-3f);
}

TEST(Quaternion, FromToRotationIsTheShortestArc) {
  struct Case {
    const char* what;
    Vec3 from, to;
    Quat expected;
  };
  const Case cases[] = {
      {"forward to right", Vec3::Forward(), Vec3::Right(), Quat::AngleAxis(90, Vec3::Up())},
      {"up to forward", Vec3::Up(), Vec3::Forward(), Quat::AngleAxis(90, Vec3::Right())},
      {"lengths ignored", {0, 0, 5}, {3, 0, 0}, Quat::AngleAxis(90, Vec3::Up())},
      {"same direction", {1, 2, 3}, {2, 4, 6}, Quat::Identity()},
      {"zero from", Vec3::Zero(), Vec3::Right(), Quat::Identity()},
      {"zero to", Vec3::Right(), Vec3::Zero(), Quat::Identity()},
      // Opposite directions: a half turn about an axis perpendicular to from and to +x
      // (to +y when from is along x).
      {"forward to back turns about the vertical", Vec3::Forward(), Vec3::Back(),
       Quat::AngleAxis(180, Vec3::Up())},
      {"right to left turns about z", Vec3::Right(), Vec3::Left(), Quat::AngleAxis(180, Vec3::Back())},
      {"up to down turns about z", Vec3::Up(), Vec3::Down(), Quat::AngleAxis(180, Vec3::Forward())},
  };
  for (const auto& c : cases)
    EXPECT_TRUE(SameRotation(Quat::FromToRotation(c.from, c.to), c.expected)) << c.what;

  // Nearly opposite directions still land on `to`, not on the exact opposite of `from`.
  const Vec3 nearlyBack[] = {{1e-4f, 0, -1}, {0, 3e-3f, -1}, {1e-6f, 1e-6f, -1}};
  for (Vec3 to : nearlyBack)
    EXPECT_TRUE(Near(Quat::FromToRotation(Vec3::Forward(), to) * Vec3::Forward(), to.Normalized(), 1e-6f));

  // Arbitrary pairs: lands on the direction, by the angle between them (no extra twist).
  const Vec3 pairs[][2] = {{{1, 2, 3}, {-3, 0.5f, 2}}, {{0, -1, 0}, {0.3f, 0.2f, -0.9f}}, {{5, 0, 1}, {-5, 0.01f, -1}}};
  for (const auto& p : pairs) {
    Quat q = Quat::FromToRotation(p[0], p[1]);
    EXPECT_TRUE(Near(q * p[0].Normalized(), p[1].Normalized()));
    EXPECT_NEAR(Angle(Quat::Identity(), q), Angle(p[0], p[1]), 1e-3f);
  }
}

TEST(Quaternion, AngleBetweenRotations) {
  EXPECT_NEAR(Angle(Quat::Identity(), Quat::AngleAxis(30, Vec3::Up())), 30.0f, 1e-4f);
  EXPECT_NEAR(Angle(Quat::Euler(0, 10, 0), Quat::Euler(0, 100, 0)), 90.0f, 1e-4f);
  // 270 one way is 90 the other.
  EXPECT_NEAR(Angle(Quat::Identity(), Quat::AngleAxis(270, Vec3::Right())), 90.0f, 1e-4f);
  Quat q = Quat::Euler(10, 20, 30);
  EXPECT_EQ(Angle(q, {-q.x, -q.y, -q.z, -q.w}), 0.0f);
  // Small turns stay accurate (an acos of the dot product could not tell 0.001 from 0).
  EXPECT_NEAR(Angle(Quat::Identity(), Quat::AngleAxis(0.001f, Vec3::Up())), 0.001f, 1e-6f);
  // Lengths of the inputs do not matter.
  EXPECT_NEAR(Angle({0, 0, 0, 2}, Quat::AngleAxis(60, Vec3::Forward())), 60.0f, 1e-4f);
}

TEST(Quaternion, ProductsAreTheScalarFormulasToTheBit) {
  // The products may run in vector lanes; they must give the scalar formulas' bits, which the
  // game's event logs depend on. Random unit and non-unit values, with zeros and signs mixed in.
  struct Scalar {
    static Quat Product(Quat a, Quat q) {
      return {a.w * q.x + a.x * q.w + a.y * q.z - a.z * q.y, a.w * q.y + a.y * q.w + a.z * q.x - a.x * q.z,
              a.w * q.z + a.z * q.w + a.x * q.y - a.y * q.x, a.w * q.w - a.x * q.x - a.y * q.y - a.z * q.z};
    }
    static Vec3 Rotated(Quat a, Vec3 v) {
      const Vec3 u{a.x, a.y, a.z};
      const Vec3 t = Cross(u, v) * 2.0f;
      return v + t * a.w + Cross(u, t);
    }
  };
  uint32_t state = 12345;
  auto next = [&state] {
    state = state * 1664525u + 1013904223u;
    const float f = static_cast<float>(state >> 8) / static_cast<float>(1u << 24) * 2.0f - 1.0f;
    return (state & 0xf) == 0 ? 0.0f : (state & 0xf) == 1 ? -0.0f : f * ((state & 0x30) == 0 ? 1000.0f : 1.0f);
  };
  auto bits = [](auto v) {
    std::array<uint32_t, sizeof v / 4> out{};
    std::memcpy(out.data(), &v, sizeof v);
    return out;
  };
  for (int i = 0; i < 20000; ++i) {
    Quat a{next(), next(), next(), next()};
    Quat b{next(), next(), next(), next()};
    if (i % 2) a = a.Normalized(), b = b.Normalized();
    const Vec3 v{next(), next(), next()};
    ASSERT_EQ(bits(a * b), bits(Scalar::Product(a, b))) << "case " << i;
    ASSERT_EQ(bits(a * v), bits(Scalar::Rotated(a, v))) << "case " << i;
  }
  // Constant evaluation takes the scalar path and agrees too.
  constexpr Quat kTurn{0.0f, 0.70710678f, 0.0f, 0.70710678f};
  constexpr Vec3 kTurned = kTurn * Vec3{0, 0, 1};
  EXPECT_EQ(bits(kTurned), bits(Scalar::Rotated(kTurn, {0, 0, 1})));
}

}  // namespace
}  // namespace cb
