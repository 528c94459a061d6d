// The coin magnet through real physics: a player collider inside the coin's trigger volume
// pulls the coin one smooth-damping step per physics step towards (player x, 1, player z).
// Expected positions are the damping formula worked step by step in single precision.
#include <gtest/gtest.h>

#include "engine/core/scene.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/primitive_colliders.h"
#include "engine/physics/rigid_body.h"
#include "game/combat/coin.h"
#include "game/flow/game_managers.h"

namespace cagebreak {
namespace {

constexpr float kStep = 0.02f;

struct CoinScene {
  cb::Scene scene;
  GameManagers* hub = nullptr;
  Coin* coin = nullptr;
  cb::SceneObject* player = nullptr;

  // A coin at (0, 1, 3) at rest (no gravity, so only the magnet moves it) with a magnet reach
  // of 5, and a player sphere at height 3 that the coin can reach without touching it.
  explicit CoinScene(const std::string& playerTag = "Player") {
    scene.time().SetFixedDeltaTime(kStep);
    hub = &scene.CreateObject("GameManagers").AddComponent<GameManagers>();
    hub->coinMagnetSmoothDampSmoothTime = 0.1f;
    hub->coinMagnetSmoothDampMaxSpeed = 10;

    cb::SceneObject& c = scene.CreateObject("Coin");
    c.SetTag("Coin");
    c.transform().SetPosition({0, 1, 3});
    c.AddComponent<cb::RigidBody>().useGravity = false;
    c.AddComponent<cb::SphereCollider>().radius = 0.25f;
    cb::SceneObject& reach = scene.CreateObject("Magnet", &c);
    auto& trigger = reach.AddComponent<cb::SphereCollider>();
    trigger.radius = 5;
    trigger.isTrigger = true;
    coin = &c.AddComponent<Coin>();
    coin->gameManagers = hub;

    player = &scene.CreateObject("Player");
    player->SetTag(playerTag);
    player->transform().SetPosition({0, 3, 0});
    player->AddComponent<cb::SphereCollider>().radius = 0.3f;
  }
  void Steps(int n) {
    for (int i = 0; i < n; ++i) scene.RunFrame(kStep);
  }
  cb::Vec3 position() const { return coin->transform().position(); }
};

// z of the coin after each magnet step from z = 3 towards z = 0 (smooth time 0.1, maximum
// speed 10, so the distance taken into account is cut to 1 at first), and the velocity state.
constexpr float kZ[] = {2.9384384f, 2.8049858f, 2.6426194f, 2.4686242f};
constexpr float kVelocity4 = -8.7355156f;

TEST(Coin, APlayerInReachPullsItOneDampingStepPerPhysicsStep) {
  CoinScene s;
  s.Steps(1);  // the trigger contact begins: the magnet starts with the next step
  EXPECT_EQ(s.position(), (cb::Vec3{0, 1, 3}));
  for (float z : kZ) {
    s.Steps(1);
    EXPECT_NEAR(s.position().z, z, 2e-6f);
    EXPECT_EQ(s.position().x, 0);
    EXPECT_NEAR(s.position().y, 1, 1e-6f) << "drawn level at height 1, not to the player's 3";
  }
  EXPECT_NEAR(s.coin->currentVelocitySmoothDamp().z, kVelocity4, 1e-5f);
}

TEST(Coin, AStepThatWouldPassTheTargetLandsOnItWithZeroVelocity) {
  CoinScene s;
  s.Steps(17);  // 16 magnet steps: z 0.3928, moving at -5.51 per second
  ASSERT_NEAR(s.position().z, 0.3928448f, 1e-4f);
  s.player->transform().SetPosition({0, 3, 0.35f});  // the player steps just in front of it
  s.Steps(1);
  EXPECT_EQ(s.position().z, 0.35f);
  EXPECT_EQ(s.coin->currentVelocitySmoothDamp(), (cb::Vec3{0, 0, 0}));
}

TEST(Coin, LeavingReachKeepsTheVelocityStateAndOtherTagsAreIgnored) {
  CoinScene s;
  s.Steps(5);
  const cb::Vec3 at = s.position();
  const cb::Vec3 velocity = s.coin->currentVelocitySmoothDamp();
  ASSERT_NEAR(at.z, kZ[3], 2e-6f);
  s.player->transform().SetPosition({0, 3, 20});  // out of reach
  s.Steps(10);
  EXPECT_EQ(s.position(), at) << "no pull while the player is out of reach";
  EXPECT_EQ(s.coin->currentVelocitySmoothDamp(), velocity);
  s.player->transform().SetPosition({0, 3, 0});
  s.Steps(2);  // the contact begins again, then one step
  const float carriedOn = s.position().z;
  CoinScene fresh;
  fresh.coin->transform().SetPosition(at);
  fresh.Steps(2);
  EXPECT_LT(carriedOn, fresh.position().z) << "it carries on with the speed it had";

  CoinScene stranger("Untagged");
  stranger.Steps(10);
  EXPECT_EQ(stranger.position(), (cb::Vec3{0, 1, 3}));
}

}  // namespace
}  // namespace cagebreak
