/*
 * Tests how local poses combine into world poses along a parent chain, how world values are turned
 * back into local ones, and what reparenting and look-at do to them. The first tests compare with
 * poses worked out by hand, within a small tolerance. The last one compares bit patterns with
 * simple reference formulas, so a faster path that merely rounds differently fails as well.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstring>

#include "engine/core/scene.h"

namespace cb {
namespace {

void ExpectNear(Vec3 a, Vec3 b, float eps = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

TEST(Transform, WorldValuesComposeThroughTheParentChain) {
  Scene scene;
  SceneObject& parent = scene.CreateObject("p");
  SceneObject& child = scene.CreateObject("c", &parent);
  parent.transform().SetLocalPosition({10, 0, 0});
  parent.transform().SetLocalRotation(Quat::Euler(0, 90, 0));  // +z turns to +x
  parent.transform().SetLocalScale({2, 2, 2});
  child.transform().SetLocalPosition({0, 1, 1});

  // The child's (0, 1, 1) is scaled to (0, 2, 2), turned to (2, 2, 0) and moved by the parent's
  // (10, 0, 0).
  ExpectNear(child.transform().position(), {12, 2, 0});
  ExpectNear(child.transform().forward(), {1, 0, 0});
  ExpectNear(child.transform().right(), {0, 0, -1});
  ExpectNear(child.transform().lossyScale(), {2, 2, 2});

  child.transform().SetPosition({10, 0, 4});
  // The steps undone in reverse: minus the parent's position gives (0, 0, 4), turned back (-4, 0,
  // 0), halved (-2, 0, 0).
  ExpectNear(child.transform().localPosition(), {-2, 0, 0});
  ExpectNear(child.transform().InverseTransformPoint(child.transform().TransformPoint({1, 2, 3})), {1, 2, 3});
}

TEST(Transform, SetParentKeepsWorldPoseOrLocalPose) {
  Scene scene;
  SceneObject& parent = scene.CreateObject("p");
  parent.transform().SetLocalPosition({5, 0, 0});
  parent.transform().SetLocalRotation(Quat::Euler(0, 180, 0));
  SceneObject& a = scene.CreateObject("a");
  SceneObject& b = scene.CreateObject("b");
  a.transform().SetLocalPosition({1, 2, 3});
  b.transform().SetLocalPosition({1, 2, 3});

  // With true the world pose stays and the local one is recomputed; with false, below, the local
  // values stay and the object moves in the world.
  a.SetParent(&parent, true);
  ExpectNear(a.transform().position(), {1, 2, 3});
  ExpectNear(a.transform().forward(), {0, 0, 1});
  b.SetParent(&parent, false);
  ExpectNear(b.transform().localPosition(), {1, 2, 3});
  // The half turn makes (1, 2, 3) into (-1, 2, -3), and the parent's x adds 5.
  ExpectNear(b.transform().position(), {4, 2, -3});
}

TEST(Transform, LookAtPointsForwardAtTheTarget) {
  Scene scene;
  SceneObject& o = scene.CreateObject("o");
  o.transform().SetPosition({1, 0, 1});
  o.transform().LookAt({1, 0, -4});
  ExpectNear(o.transform().forward(), {0, 0, -1});
  ExpectNear(o.transform().up(), {0, 1, 0});
  Quat before = o.transform().rotation();
  o.transform().LookAt({1, 0, 1});  // its own position: no turn
  EXPECT_EQ(o.transform().rotation(), before);
}

// LookAtOffset must turn exactly as LookAt(position() + offset) does, to the bit, under a
// parent chain and with offsets that round when added to a far-off position.
TEST(Transform, LookAtOffsetTurnsAsLookAtAtThePositionPlusTheOffset) {
  Scene scene;
  SceneObject& parent = scene.CreateObject("parent");
  parent.transform().SetLocalPosition({1000.3f, 2, -777.7f});
  parent.transform().SetLocalRotation(Quat::Euler(10, 33, 0));
  SceneObject& a = scene.CreateObject("a", &parent);
  SceneObject& b = scene.CreateObject("b", &parent);
  // At a world x near 1000 neighbouring floats are about 6e-5 apart, so adding 1e-7 changes
  // nothing and LookAt is given its own position. LookAtOffset has to treat that offset as no
  // direction too.
  for (Vec3 offset : {Vec3{0.1f, 0, 0.3f}, Vec3{-0.7071f, 0.01f, 0.7071f}, Vec3{1e-7f, 0, 0}, Vec3{0, 0, 0}}) {
    // Only the position is reset; each object keeps its rotation from the offset before.
    for (SceneObject* o : {&a, &b}) o->transform().SetLocalPosition({3.3f, 0.5f, -1.25f});
    a.transform().LookAt(a.transform().position() + offset);
    b.transform().LookAtOffset(offset);
    EXPECT_EQ(a.transform().localRotation(), b.transform().localRotation()) << offset.x << " " << offset.z;
  }
}

TEST(Transform, WorldValuesAndWritesAreThePlainChainFormulasToTheBit) {
  // The walks leave unit scales out and undo the chain in a loop; whatever the chain, their
  // results must be the plain formulas' bits, link by link: chains of every depth up to 20
  // (past the links the inverse gathers), with unit, uneven, zero and negative scales.
  struct Plain {
    // Goes from the link itself up to the root, applying scale, then rotation, then translation at
    // each.
    static Vec3 Point(const Transform* t, Vec3 p) {
      for (; t; t = t->parent()) p = t->localRotation() * Scale(t->localScale(), p) + t->localPosition();
      return p;
    }
    // Recurses to the root first, then undoes each link on the way back down. DivideSafe is there
    // because some links have a zero scale, which a plain division could not undo.
    static Vec3 Inverse(const Transform* t, Vec3 world) {
      const Transform* p = t->parent();
      const Vec3 v = p ? Inverse(p, world) : world;
      return DivideSafe(t->localRotation().Inverse() * (v - t->localPosition()), t->localScale());
    }
    static Quat Rotation(const Transform* t) {
      Quat r = t->localRotation();
      for (const Transform* p = t->parent(); p; p = p->parent()) r = p->localRotation() * r;
      return r;
    }
  };
  // Comparing the raw 32-bit words tells 0 from -0, which float equality does not, and lets
  // identical NaNs match.
  auto bits = [](auto v) {
    std::array<uint32_t, sizeof v / 4> out{};
    std::memcpy(out.data(), &v, sizeof v);
    return out;
  };
  Scene scene;
  Random random(7);
  auto value = [&random] { return random.Range(-3.0f, 3.0f); };
  SceneObject* parent = nullptr;
  for (int depth = 0; depth < 20; ++depth) {
    SceneObject& o = scene.CreateObject("link", parent);
    Transform& t = o.transform();
    t.SetLocalPosition({value(), value(), value()});
    t.SetLocalRotation(Quat::Euler(value() * 60, value() * 60, value() * 60));
    // Twenty links give each case four times. From depth 3 on, the chain always contains a zero
    // scale.
    switch (depth % 5) {
      case 0: case 2: break;  // unit
      case 1: t.SetLocalScale({2, 0.5f, 3}); break;
      case 3: t.SetLocalScale({1, 0, 1}); break;
      // Goes from uneven to unit to negative, so anything remembered about the scale being unit
      // has to follow every write, not just the first.
      case 4: t.SetLocalScale({-1, 1, 1.5f}); t.SetLocalScale({1, 1, 1}); t.SetLocalScale({-1, 2, 1}); break;
    }
    parent = &o;
    const Vec3 local{value(), value(), value()};
    const Vec3 world{value() * 10, value() * 10, value() * 10};
    ASSERT_EQ(bits(t.TransformPoint(local)), bits(Plain::Point(&t, local))) << "depth " << depth;
    // A link's own scale and rotation do not affect its position, so the reference starts from the
    // parent.
    ASSERT_EQ(bits(t.position()), bits(t.parent() ? Plain::Point(t.parent(), t.localPosition()) : t.localPosition()));
    ASSERT_EQ(bits(t.InverseTransformPoint(world)), bits(Plain::Inverse(&t, world))) << "depth " << depth;
    ASSERT_EQ(bits(t.rotation()), bits(Plain::Rotation(&t))) << "depth " << depth;

    const Quat turn = Quat::Euler(value() * 60, value() * 60, 0);
    const Transform* up = t.parent();
    // Worked out before the write and only from the links above, which the write does not touch.
    const Vec3 expectedLocal = up ? Plain::Inverse(up, world) : world;
    // Normalised both before and after the parent's rotation is undone, as each rounding step
    // affects the final bits.
    const Quat expectedTurn = up ? (Plain::Rotation(up).Inverse() * turn.Normalized()).Normalized() : turn.Normalized();
    // The new pose stays, so deeper links are tested below it.
    t.SetPositionAndRotation(world, turn);
    ASSERT_EQ(bits(t.localPosition()), bits(expectedLocal)) << "depth " << depth;
    ASSERT_EQ(bits(t.localRotation()), bits(expectedTurn)) << "depth " << depth;
  }
}

}  // namespace
}  // namespace cb
