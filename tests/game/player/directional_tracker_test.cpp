// The tracker point chases a spot two units ahead of the player; the follower under the
// player's turning body turns that into a body-relative walking direction.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/scene.h"
#include "engine/math/quaternion.h"
#include "game/player/directional_tracker.h"
#include "game/player/player_controller.h"
#include "game/player/track_fallower.h"

namespace cagebreak {
namespace {

struct TrackerScene {
  cb::Scene scene;
  PlayerController* player = nullptr;
  DirectionalTracker* tracker = nullptr;
  cb::SceneObject* point = nullptr;
  cb::SceneObject* follower = nullptr;

  explicit TrackerScene(float speed) {
    cb::SceneObject& p = scene.CreateObject("Player");
    player = &p.AddComponent<PlayerController>();
    // The follower updates before the tracker here, so it reads last frame's point; the
    // tests run an extra frame where they look at the follower.
    follower = &scene.CreateObject("TrackFallower", &p);
    TrackFallower& copy = follower->AddComponent<TrackFallower>();
    cb::SceneObject& t = scene.CreateObject("DirectionalTracker");
    tracker = &t.AddComponent<DirectionalTracker>();
    point = &scene.CreateObject("Tracker", &t);
    copy.tracker = point;
    tracker->playerController = player;
    tracker->tracker = point;
    tracker->trackFallower = follower;
    tracker->speed = speed;
  }
};

// Starting from rest every frame, smooth time dt x speed gives x = 2 / speed whatever dt, and
// each frame keeps (1 + x) / (1 + x + 0.48 x^2 + 0.235 x^3) of the gap: 3 / 6.8 for speed 1,
// 5 / 7.88 for speed 0.5 (x = 4: 5 / (5 + 7.68 + 15.04) = 5 / 27.72). With speed 0 the
// smoothing time is raised to 0.0001 s and the point lands on the target.
struct SmoothingCase {
  std::string name;
  float speed;
  float frameTime;
  float keptPerFrame;  // share of the gap left after one frame
};

const std::vector<SmoothingCase> kSmoothing = {
    {"Speed1At64Hz", 1, 1 / 64.0f, 3 / 6.8f},
    {"Speed1At30Hz", 1, 1 / 30.0f, 3 / 6.8f},
    {"SpeedHalfAt64Hz", 0.5f, 1 / 64.0f, 5 / 27.72f},
    {"Speed0LandsEveryFrame", 0, 1 / 64.0f, 0},
};

class TrackerSmoothing : public ::testing::TestWithParam<SmoothingCase> {};

TEST_P(TrackerSmoothing, ClosesTheSameShareOfTheGapEachFrame) {
  const SmoothingCase& c = GetParam();
  TrackerScene s(c.speed);
  s.player->transform().SetPosition({5, 0, 3});
  s.player->normilizedDirection = {0, 0, 1};  // walking world +z: target (0, 0, 2)
  float gap = 2;
  for (int frame = 1; frame <= 3; ++frame) {
    s.scene.RunFrame(c.frameTime);
    gap *= c.keptPerFrame;
    cb::Vec3 local = s.point->transform().localPosition();
    EXPECT_NEAR(local.z, 2 - gap, 1e-4f) << "frame " << frame;
    EXPECT_FLOAT_EQ(local.x, 0);
    EXPECT_FLOAT_EQ(local.y, 0);
  }
  cb::Vec3 at = s.tracker->transform().position();
  EXPECT_EQ(at, (cb::Vec3{5, 0, 3})) << "the tracker sits on the player";
}

INSTANTIATE_TEST_SUITE_P(DirectionalTracker, TrackerSmoothing, ::testing::ValuesIn(kSmoothing),
                         [](const auto& info) { return info.param.name; });

// The player's body faces world +x (yaw 90). Walking +x is straight ahead of the body
// (local +z); walking -z is to the body's right (local +x); standing still is no direction.
struct BodyCase {
  std::string name;
  cb::Vec3 worldWalk;
  cb::Vec3 bodyDirection;
};

const std::vector<BodyCase> kBody = {
    {"Ahead", {1, 0, 0}, {0, 0, 1}},
    {"ToTheRight", {0, 0, -1}, {1, 0, 0}},
    {"Back", {-1, 0, 0}, {0, 0, -1}},
    {"StandingStill", {0, 0, 0}, {0, 0, 0}},
};

class TrackerBodyDirection : public ::testing::TestWithParam<BodyCase> {};

TEST_P(TrackerBodyDirection, IsTheWalkSeenFromTheBody) {
  const BodyCase& c = GetParam();
  TrackerScene s(0);
  s.player->transform().SetPositionAndRotation({5, 0, 3}, cb::Quat::Euler(0, 90, 0));
  s.player->normilizedDirection = c.worldWalk;
  s.scene.RunFrame(1 / 64.0f);
  s.scene.RunFrame(1 / 64.0f);
  cb::Vec3 d = s.tracker->normilizedDirection;
  EXPECT_NEAR(d.x, c.bodyDirection.x, 1e-4f);
  EXPECT_NEAR(d.y, c.bodyDirection.y, 1e-4f);
  EXPECT_NEAR(d.z, c.bodyDirection.z, 1e-4f);
  cb::Vec3 copied = s.follower->transform().position();
  cb::Vec3 point = s.point->transform().position();
  EXPECT_NEAR(cb::Distance(copied, point), 0, 1e-4f) << "the follower sits on the tracker point";
}

INSTANTIATE_TEST_SUITE_P(DirectionalTracker, TrackerBodyDirection, ::testing::ValuesIn(kBody),
                         [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace cagebreak
