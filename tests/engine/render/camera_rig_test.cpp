// The camera rig: virtual cameras following a target with damping, priority, and camera shake
// impulses that die out and leave the camera where the rig put it.
#include <gtest/gtest.h>

#include "engine/core/scene.h"
#include "engine/render/camera.h"
#include "engine/render/camera_brain.h"
#include "engine/render/camera_shake.h"
#include "engine/render/virtual_camera.h"

namespace cb {
namespace {

// Each test builds its own scene, changes a target, a setting or an impulse, runs whole frames of
// kDt, and then reads the main camera's position. Changes show only after RunFrame, so a frame
// always lies between a change and its check. Positions the rig must reach in one frame are
// compared exactly, while damped motion and shake are checked against bounds or tolerances.
constexpr float kDt = 1.0f / 60;

// The scene must stay the first member: the references below are initialised from it in
// declaration order and point to objects created through it.
struct RigFixture : ::testing::Test {
  Scene scene;
  SceneObject& player = scene.CreateObject("Player");
  Camera& camera = scene.CreateObject("Main Camera").AddComponent<Camera>();
  VirtualCamera& vcam = scene.CreateObject("Follow Cam").AddComponent<VirtualCamera>();

  RigFixture() {
    scene.Service<CameraBrain>();
    vcam.follow = &player.transform().sceneObject();
    vcam.followOffset = {0, 10, -6};
    vcam.damping = {0.5f, 0.5f, 0.5f};
  }
  Vec3 cameraPosition() const { return camera.transform().position(); }
};

TEST_F(RigFixture, StartsOnTheTargetThenFollowsWithDamping) {
  player.transform().SetPosition({1, 0, 2});
  scene.RunFrame(kDt);
  // The target (1, 0, 2) plus the offset (0, 10, -6) gives (1, 10, -4), reached at once despite
  // the damping of 0.5.
  EXPECT_EQ(cameraPosition(), (Vec3{1, 10, -4})) << "the first frame lands on the target";

  player.transform().SetPosition({11, 0, 2});
  scene.RunFrame(kDt);
  float x = cameraPosition().x;
  EXPECT_GT(x, 1.0f);
  EXPECT_LT(x, 6.0f) << "damping: one frame closes only part of the gap";
  // 300 frames are five seconds, enough for the gap of 10 in x to shrink below a thousandth.
  for (int i = 0; i < 300; ++i) scene.RunFrame(kDt);
  EXPECT_NEAR(cameraPosition().x, 11, 1e-3f);
  EXPECT_NEAR(cameraPosition().y, 10, 1e-3f);
}

TEST(CameraRig, AVirtualCameraBringsTheRigWithItSoAPlainSceneFollows) {
  Scene scene;  // no rig created by hand, as in a scene loaded from a file
  SceneObject& player = scene.CreateObject("Player");
  Camera& camera = scene.CreateObject("Main Camera").AddComponent<Camera>();
  VirtualCamera& vcam = scene.CreateObject("Follow Cam").AddComponent<VirtualCamera>();
  vcam.follow = &player;
  vcam.damping = {0, 0, 0};
  scene.RunFrame(kDt);
  player.transform().SetPosition({0, 0, -20});
  // With zero damping one frame closes the whole gap, so an exact comparison holds.
  scene.RunFrame(kDt);
  EXPECT_EQ(camera.transform().position(), player.transform().position() + vcam.followOffset);
}

TEST_F(RigFixture, ZeroDampingIsRigidPerAxisAndPauseHolds) {
  vcam.damping = {0, 0.5f, 0};
  scene.RunFrame(kDt);
  player.transform().SetPosition({5, 5, 5});
  scene.RunFrame(kDt);
  // The camera goes from (0, 10, -6) towards (5, 15, -1): x and z arrive exactly, while y has
  // covered less than 4 of its 5 units.
  EXPECT_EQ(cameraPosition().x, 5);
  EXPECT_EQ(cameraPosition().z, -1);
  EXPECT_LT(cameraPosition().y, 14);

  // Y is still short of 15 here, so a rig that ignored the pause would move and fail the check.
  scene.time().SetTimeScale(0);
  Vec3 held = cameraPosition();
  scene.RunFrame(kDt);
  EXPECT_EQ(cameraPosition(), held) << "no movement while time stands still";
}

TEST_F(RigFixture, LooksAtItsTargetAndTheHighestPriorityWins) {
  vcam.lookAt = &player;
  scene.RunFrame(kDt);
  Vec3 toPlayer = (player.transform().position() - cameraPosition()).Normalized();
  EXPECT_NEAR(Dot(camera.forward(), toPlayer), 1, 1e-5f);

  VirtualCamera& overview = scene.CreateObject("Overview").AddComponent<VirtualCamera>();
  overview.transform().SetPosition({0, 50, 0});
  overview.priority = 20;
  scene.RunFrame(kDt);
  EXPECT_EQ(cameraPosition(), (Vec3{0, 50, 0})) << "a camera without a target stays put";
  overview.SetEnabled(false);
  scene.RunFrame(kDt);
  // An exact match after one frame shows that the damping does not make the camera glide down from
  // (0, 50, 0).
  EXPECT_EQ(cameraPosition(), (Vec3{0, 10, -6})) << "the follow camera takes over at once";
}

TEST_F(RigFixture, ShakeImpulsesMoveTheCameraAndDieOut) {
  CameraImpulseSource& source = scene.CreateObject("Shake").AddComponent<CameraImpulseSource>();
  scene.RunFrame(kDt);
  // Taken after a frame, so the rig has already placed the camera and later distances measure the
  // shake alone.
  const Vec3 rest = cameraPosition();

  source.GenerateImpulse({0, 0.5f, 0});
  source.GenerateImpulse({0.2f, 0, 0});
  float largest = 0;
  for (int i = 0; i < 12; ++i) {
    scene.RunFrame(kDt);
    largest = std::max(largest, Distance(cameraPosition(), rest));
  }
  EXPECT_GT(largest, 0.1f);
  // The forces are 0.5 and 0.2 long, so their sum can't exceed 0.7 in whatever way the impulses
  // overlap.
  EXPECT_LE(largest, 0.7f + 1e-4f) << "never more than the forces' sum";

  for (int i = 0; i < 60; ++i) scene.RunFrame(kDt);
  EXPECT_EQ(scene.Service<CameraShake>().liveImpulses(), 0u);
  EXPECT_NEAR(Distance(cameraPosition(), rest), 0, 1e-5f) << "the camera is back on the rig";
}

TEST(CameraShake, ShakeAloneNeverDriftsACameraTheGameMoves) {
  Scene scene;
  scene.Service<CameraBrain>();
  Camera& camera = scene.CreateObject("Camera").AddComponent<Camera>();
  camera.transform().SetPosition({1, 2, 3});
  CameraImpulseSource& source = camera.sceneObject().AddComponent<CameraImpulseSource>();
  source.GenerateImpulse({1, 1, 0});
  // No virtual camera resets the position here, so any shake offset left behind in a frame would
  // add up over these 120.
  for (int i = 0; i < 120; ++i) scene.RunFrame(kDt);
  Vec3 p = camera.transform().position();
  EXPECT_NEAR(p.x, 1, 1e-5f);
  EXPECT_NEAR(p.y, 2, 1e-5f);
}

TEST(CameraShake, EnvelopeRisesHoldsAndFallsToZero) {
  CameraImpulse i;
  i.force = {0, 1, 0};
  i.attackTime = 0.1f;
  i.sustainTime = 0.2f;
  i.decayTime = 0.4f;
  const std::pair<float, float> table[] = {
      {-0.01f, 0}, {0, 0}, {0.05f, 0.5f}, {0.1f, 1}, {0.3f, 1}, {0.5f, 0.25f}, {0.7f, 0}, {5, 0}};
  for (auto [age, expected] : table) EXPECT_NEAR(i.Envelope(age), expected, 1e-5f) << age;
  EXPECT_EQ(i.Displacement(0.75f), Vec3{});
}

}  // namespace
}  // namespace cb
