// What staying and ending mean for a collider that leaves the world while inside a volume:
// disabled, deactivated or destroyed, from game code or from inside a contact handler.
#include "tests/engine/physics/physics_fixture.h"

namespace cb::test {
namespace {

class InsideVolume : public PhysicsTest {
 protected:
  SceneObject* coin = nullptr;    // a static trigger volume
  SceneObject* player = nullptr;  // a fighter standing inside it
  void SetUp() override {
    coin = &Object("Coin", {0, 0, 0});
    Sphere(*coin, 3, true);
    Listen(*coin);
    player = &Fighter("PlayerBody", {1, 0, 0});
    Steps(2);
    ASSERT_EQ(TakeLog(), (Lines{"Coin:Enter:PlayerBody", "PlayerBody:Enter:Coin", "Coin:Stay:PlayerBody",
                                "PlayerBody:Stay:Coin"}));
  }
};

TEST_F(InsideVolume, DisabledColliderEndsAtOnceAndBeginsAgainWhenEnabled) {
  auto* capsule = player->GetComponent<CapsuleCollider>();
  capsule->SetEnabled(false);
  Steps(1);  // the exit arrives at the end of the frame in which it left; no more stays
  EXPECT_EQ(TakeLog(), (Lines{"Coin:Exit:PlayerBody", "PlayerBody:Exit:Coin"}));
  Steps(2);
  EXPECT_TRUE(TakeLog().empty());
  capsule->SetEnabled(true);
  Steps(1);
  EXPECT_EQ(TakeLog(), (Lines{"Coin:Enter:PlayerBody", "PlayerBody:Enter:Coin"}));
}

TEST_F(InsideVolume, DeactivatedObjectEndsButOnlyTheActiveSideHears) {
  player->SetActive(false);
  Steps(2);
  EXPECT_EQ(TakeLog(), (Lines{"Coin:Exit:PlayerBody"}));
  player->SetActive(true);
  Steps(1);
  EXPECT_EQ(TakeLog(), (Lines{"Coin:Enter:PlayerBody", "PlayerBody:Enter:Coin"}));
}

TEST_F(InsideVolume, DestroyedColliderEndsForTheSurvivor) {
  scene.Destroy(player);
  Steps(2);
  EXPECT_EQ(TakeLog(), (Lines{"Coin:Exit:PlayerBody"}));
}

TEST_F(InsideVolume, DestroyedVolumeEndsForTheOneInside) {
  scene.Destroy(coin);
  Steps(1);
  EXPECT_EQ(TakeLog(), (Lines{"PlayerBody:Exit:Coin"}));
}

// A service made after the physics world, destroying an object at the end of the frame,
// after the world delivered the frame's exits: the memory goes before the next delivery.
class LateDestroyer : public SceneService {
 public:
  using SceneService::SceneService;
  Ref<SceneObject> target;
  void FrameEnd() override {
    if (target) scene().Destroy(target.get());
  }
};

TEST_F(InsideVolume, DestroyedAfterTheFramesExitsIsDroppedNotDangling) {
  scene.Service<LateDestroyer>().target = player;
  Steps(3);  // AddressSanitizer watches the delivery in the frame after
  EXPECT_EQ(TakeLog(), (Lines{"Coin:Stay:PlayerBody", "PlayerBody:Stay:Coin"}));  // then nothing
}

TEST_F(PhysicsTest, BulletDestroyedByItsFirstHitReachesNoSecondFighter) {
  // One bullet enters two fighters in the same step; the first one consumes it.
  SceneObject& a = Fighter("EnemyA", {-0.55f, 0, 0});
  Fighter("EnemyB", {0.55f, 0, 0});
  Ref<SceneObject> bullet = &Bullet("Player", {0, 1, 0});
  a.GetComponent<ContactLog>()->onEvent = [&](const std::string& what, Collider& other) {
    if (what == "Enter") {
      other.sceneObject().SetActive(false);  // the game deactivates, then destroys
      scene.Destroy(&other.sceneObject());
    }
  };
  Steps(3);
  EXPECT_EQ(TakeLog(), (Lines{"EnemyA:Enter:Player", "EnemyA:Exit:Player"}));
  EXPECT_FALSE(bullet);
}

TEST_F(PhysicsTest, HandlerSwitchingAVolumeToSolidIsSafe) {
  SceneObject& volume = Object("Volume", {0, 0, 0});
  auto& sphere = Sphere(volume, 1, true);
  Listen(volume).onEvent = [&](const std::string& what, Collider&) {
    if (what == "Enter") sphere.isTrigger = false;
  };
  SceneObject& other = Object("Other", {0.5f, 0, 0});
  Body(other, BodyKind::Dynamic);
  Sphere(other, 0.5f);
  Steps(3);
  Lines got = TakeLog();
  ASSERT_GE(got.size(), 3u);
  EXPECT_EQ(got[0], "Volume:Enter:Other");
  // Solid now: at the next step the collision begins and the trigger pair ends (pairs of
  // the same two colliders: the collision comes first).
  EXPECT_EQ(got[1], "Volume:Collision:Other");
  EXPECT_EQ(got[2], "Volume:Exit:Other");
}

}  // namespace
}  // namespace cb::test
