#include <gtest/gtest.h>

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

  ExpectNear(child.transform().position(), {12, 2, 0});
  ExpectNear(child.transform().forward(), {1, 0, 0});
  ExpectNear(child.transform().right(), {0, 0, -1});
  ExpectNear(child.transform().lossyScale(), {2, 2, 2});

  child.transform().SetPosition({10, 0, 4});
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

  a.SetParent(&parent, true);
  ExpectNear(a.transform().position(), {1, 2, 3});
  ExpectNear(a.transform().forward(), {0, 0, 1});
  b.SetParent(&parent, false);
  ExpectNear(b.transform().localPosition(), {1, 2, 3});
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
  for (Vec3 offset : {Vec3{0.1f, 0, 0.3f}, Vec3{-0.7071f, 0.01f, 0.7071f}, Vec3{1e-7f, 0, 0}, Vec3{0, 0, 0}}) {
    for (SceneObject* o : {&a, &b}) o->transform().SetLocalPosition({3.3f, 0.5f, -1.25f});
    a.transform().LookAt(a.transform().position() + offset);
    b.transform().LookAtOffset(offset);
    EXPECT_EQ(a.transform().localRotation(), b.transform().localRotation()) << offset.x << " " << offset.z;
  }
}

}  // namespace
}  // namespace cb
