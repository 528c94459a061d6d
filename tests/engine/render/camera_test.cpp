// Camera projection: where world points land on the screen, and the way back as rays.
#include <gtest/gtest.h>

#include "engine/core/scene.h"
#include "engine/math/scalar.h"
#include "engine/render/camera.h"

namespace cb {
namespace {

constexpr Vec2 kScreen{540, 960};

// The scene owns the new object and its component, so the returned reference is good for as long
// as the scene lives.
Camera& MakeCamera(Scene& scene, Vec3 position, Quat rotation = Quat::Identity()) {
  SceneObject& o = scene.CreateObject("Camera");
  o.transform().SetPositionAndRotation(position, rotation);
  return o.AddComponent<Camera>();
}

TEST(Camera, WorldPointsLandWhereTheLeftHandedFrameSays) {
  Scene scene;
  Camera& cam = MakeCamera(scene, {0, 0, -10});
  struct Case { Vec3 world; float x, y; };  // expected screen position, pixels
  // fov 60 vertical: at distance 10 the half height is 10 * tan 30 = 5.7735 units.
  const float halfH = 10 * std::tan(30 * kDegToRad);
  // Half of halfH below the centre is half of 480 px, so y = 480 - 240 = 240. The half width is
  // halfH times the 540 / 960 aspect, which puts the last point on the right edge.
  const Case cases[] = {
      {{0, 0, 0}, 270, 480},
      {{0, halfH, 0}, 270, 960},
      {{0, -halfH / 2, 0}, 270, 240},
      {{halfH * 540 / 960, 0, 0}, 540, 480},  // +x is right on screen
  };
  for (const Case& c : cases) {
    Vec3 s = cam.WorldToScreenPoint(c.world, kScreen);
    EXPECT_NEAR(s.x, c.x, 0.05f) << c.world.x << "," << c.world.y;
    EXPECT_NEAR(s.y, c.y, 0.05f) << c.world.x << "," << c.world.y;
    // s.z is depth along the view axis, not straight-line distance: the points share the plane z =
    // 0, so they all read 10.
    EXPECT_NEAR(s.z, 10, 1e-3f);
  }
  EXPECT_LT(cam.WorldToScreenPoint({0, 0, -20}, kScreen).z, 0) << "behind the camera";
}

TEST(Camera, ScreenRaysPassThroughTheProjectedPoint) {
  Scene scene;
  Camera& cam = MakeCamera(scene, {3, 8, -6}, Quat::Euler(50, 20, 0));
  EXPECT_NEAR(Dot(cam.ScreenPointToRay({270, 480}, kScreen).direction, cam.forward()), 1, 1e-5f);
  Vec3 world{4, 1, 2};
  Vec3 s = cam.WorldToScreenPoint(world, kScreen);
  // The pixel goes back in without its depth, so the ray gives a direction but no distance. A dot
  // product of 1 between unit vectors means they agree.
  Ray r = cam.ScreenPointToRay({s.x, s.y}, kScreen);
  Vec3 toPoint = (world - r.origin).Normalized();
  EXPECT_NEAR(Dot(toPoint, r.direction), 1, 1e-5f);
}

TEST(Camera, MainCameraPrefersTheTagThenCreationOrder) {
  Scene scene;
  EXPECT_EQ(FindMainCamera(scene), nullptr);
  Camera& first = MakeCamera(scene, {});
  Camera& tagged = MakeCamera(scene, {});
  EXPECT_EQ(FindMainCamera(scene), &first);
  tagged.sceneObject().SetTag("MainCamera");
  EXPECT_EQ(FindMainCamera(scene), &tagged);
  // A tagged camera counts only while it is enabled, so the untagged one takes over again.
  tagged.SetEnabled(false);
  EXPECT_EQ(FindMainCamera(scene), &first);
  first.sceneObject().SetActive(false);
  EXPECT_EQ(FindMainCamera(scene), nullptr);
}

}  // namespace
}  // namespace cb
