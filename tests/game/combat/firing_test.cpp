// Shooting: the one-shot chain from sight to coins, the firing loop's cadence and end, the
// choice of projectile, rockets and their blast, lifetimes, and the melee loop.
#include <gtest/gtest.h>

#include "combat_fixture.h"
#include "engine/render/camera_shake.h"
#include "game/combat/bullet.h"
#include "game/combat/destroy_after_time.h"
#include "game/combat/firing_loops.h"
#include "game/combat/move_in_direction.h"

namespace cagebreak {
namespace {

using testing::CombatScene;

int CountNamed(cb::Scene& scene, const std::string& name) {
  int n = 0;
  for (cb::SceneObject* o : scene.objects()) n += o->name() == name && !o->destroyed();
  return n;
}

// What the player controller will do with its field of view: the fighters by kind name,
// the closest one as the target.
void PickTarget(CombatScene& s, Character& shooter) {
  std::vector<cb::Ref<cb::SceneObject>> candidates;
  for (const auto& t : shooter.fieldOfView->visibleTargets)
    if (t && (t->name() == "Enemy" || t->name() == "Boss")) candidates.push_back(t);
  shooter.currentTarget = s.hub->GetClosestEnemy(candidates, &shooter.sceneObject());
}

TEST(Shooting, OneShotFromSightToCoins) {
  CombatScene s;
  Character& player = s.Player({0, 0, 0});
  Character& enemy = s.AI(AIType::Enemy, {0, 0, 8}, "Enemy");
  cb::Ref<cb::SceneObject> enemyRoot = enemy.sceneObject().parent();
  s.Begin();
  s.Frames(25);  // the first scan of the field of view
  PickTarget(s, player);
  ASSERT_EQ(player.currentTarget.get(), &enemy.sceneObject());
  player.StartRoutine(s.hub->ShootObject(&player, 0.25f, "Player"));

  int frames = 0;
  while (enemy.active && frames++ < 200) {
    s.Frames(1);
    if (!player.currentTarget) break;
  }
  EXPECT_FALSE(enemy.active) << "two bullets of 10 take the enemy's 20";
  EXPECT_LE(enemy.health, 0);
  EXPECT_EQ(enemy.popUpText->text, "-10");
  EXPECT_TRUE(s.hub->enemies.empty());
  EXPECT_EQ(CountNamed(*s.scene, "Coin"), 3);
  EXPECT_GE(s.PlayedCount("sounds/player_shoot.wav"), 2);
  EXPECT_EQ(s.PlayedCount("sounds/die.wav"), 1);
  s.Frames(66);  // aiDeathDelay of 1 s
  EXPECT_FALSE(enemyRoot);
  // The loop loses its target with the body and ends, raising the restart flag.
  s.Frames(40);
  EXPECT_TRUE(player.restartTrigger);
}

// One shot every 0.015 s + delay, each wait ending on a frame: with 1/64 s frames and a
// delay of 0.5 s that is one shot every 33 frames.
TEST(Shooting, LoopCadenceAndItsEndWhenTheTargetIsLost) {
  CombatScene s;
  Character& player = s.Player();
  cb::SceneObject& target = s.scene->CreateObject("Enemy");  // no collider: bullets pass
  target.transform().SetPosition({0, 0, 30});
  s.Begin();
  player.currentTarget = &target;
  cb::RoutineHandle loop = player.StartRoutine(s.hub->ShootObject(&player, 0.5f, "Player"));
  s.Frames(32);
  EXPECT_EQ(s.PlayedCount("sounds/player_shoot.wav"), 0);
  s.Frames(1);
  EXPECT_EQ(s.PlayedCount("sounds/player_shoot.wav"), 1);
  s.Frames(256 - 33);  // four seconds in all
  EXPECT_EQ(s.PlayedCount("sounds/player_shoot.wav"), 7);

  s.scene->Destroy(&target);  // the target dies: the next end check finds none
  s.Frames(34);
  EXPECT_EQ(s.PlayedCount("sounds/player_shoot.wav"), 7);
  EXPECT_FALSE(player.IsRunning(loop));
  EXPECT_TRUE(player.restartTrigger);
}

// A restart asked while a loop runs starts a second loop; the first is never stopped and
// keeps its own schedule, so both fire until one of them loses the target.
TEST(Shooting, ARestartedLoopRunsBesideTheOldOne) {
  CombatScene s;
  Character& player = s.Player();
  cb::SceneObject& target = s.scene->CreateObject("Enemy");
  target.transform().SetPosition({0, 0, 30});
  s.Begin();
  player.currentTarget = &target;
  cb::RoutineHandle first = player.StartRoutine(s.hub->ShootObject(&player, 0.5f, "Player"));
  s.Frames(10);
  player.restartTrigger = true;  // a fire-rate purchase
  s.Frames(1);
  player.restartTrigger = false;  // what the owner's next frame does
  cb::RoutineHandle second = player.StartRoutine(s.hub->ShootObject(&player, 0.5f, "Player"));
  s.Frames(245);
  EXPECT_TRUE(player.IsRunning(first));
  EXPECT_TRUE(player.IsRunning(second));
  EXPECT_EQ(s.PlayedCount("sounds/player_shoot.wav"), 7 + 7);
}

TEST(Shooting, LoopOfADestroyedShooterEndsQuietly) {
  CombatScene s;
  Character& enemy = s.AI(AIType::Enemy, {0, 0, 0}, "Enemy");
  cb::SceneObject& target = s.scene->CreateObject("Player");
  target.transform().SetPosition({0, 0, 30});
  s.Begin();
  enemy.currentTarget = &target;
  cb::SceneObject& controller = s.scene->CreateObject("Controller");
  auto& owner = controller.AddComponent<AIController>();
  owner.SetEnabled(false);
  // Started on another object, as a controller would: it outlives the character.
  cb::RoutineHandle loop = owner.StartRoutine(s.hub->ShootObject(&enemy, 0.1f, "Enemy"));
  s.Frames(10);
  const int shots = s.PlayedCount("sounds/enemy_shoot.wav");
  EXPECT_GE(shots, 1);
  s.scene->Destroy(enemy.sceneObject().parent());
  s.Frames(40);  // no access to the destroyed character (AddressSanitizer watches)
  EXPECT_FALSE(owner.IsRunning(loop));
  EXPECT_EQ(s.PlayedCount("sounds/enemy_shoot.wav"), shots);
}

// Plain bullets (grey), fire bullets and rockets by the player's current damage.
TEST(Shooting, ThePlayersProjectileFollowsItsDamage) {
  struct Case { const char* what; float damage; int rocketProbability; const char* root; bool grey; };
  const Case cases[] = {
      {"low damage", 10, 1, "PlayerBullet", true},
      {"fire damage", 50, 1, "FireBullet", false},
      {"rocket damage, probability 1", 100, 1, "Rocket", false},
      {"rocket damage, probability 0", 100, 0, "FireBullet", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CombatScene s;
    Character& player = s.Player();
    cb::SceneObject& target = s.scene->CreateObject("Enemy");
    target.transform().SetPosition({0, 0, 30});
    s.Begin();
    s.hub->playerCurrentDamage = c.damage;
    s.hub->minimumFireBulletShootingDamage = 50;
    s.hub->minimumRocketShootingDamage = 100;
    s.hub->rocketShootingProbability = c.rocketProbability;
    player.currentTarget = &target;
    player.StartRoutine(s.hub->ShootObject(&player, 0.1f, "Player"));
    s.Frames(8);
    cb::SceneObject* shot = nullptr;
    for (cb::SceneObject* o : s.scene->roots())
      if (o->GetComponent<MoveInDirection>()) shot = o;
    ASSERT_NE(shot, nullptr);
    EXPECT_EQ(shot->name(), c.root);
    EXPECT_EQ(shot->child(0)->name(), "Player");
    auto* mover = shot->GetComponent<MoveInDirection>();
    EXPECT_EQ(mover->gameManagers.get(), s.hub);
    const bool rocket = std::string(c.root) == "Rocket";
    EXPECT_EQ(mover->moveSpeed, rocket ? s.hub->playerRocketSpeed : s.hub->playerBulletSpeed);
    EXPECT_EQ(shot->GetComponent<DestroyAfterTime>()->timeToDestroyAfter,
              rocket ? s.hub->playerRocketRange : s.hub->playerBulletRange);
    EXPECT_EQ(shot->GetComponent<DestroyAfterTime>()->bullet->transformToLookAt.get(), &target);
    if (auto* look = shot->child(0)->GetComponent<cb::MeshRenderer>()) {
      EXPECT_EQ(look->material()->color == kPlainPlayerBulletColor, c.grey);
    }
    // Facing the target's aim point, 1.5 above its position.
    const cb::Vec3 aim = target.transform().position() + cb::Vec3{0, 1.5f, 0} -
                         player.bulletSpawnPosition->transform().position();
    if (!rocket) { EXPECT_NEAR(cb::Angle(shot->transform().forward(), aim), 0, 0.5f); }
  }
}

TEST(Shooting, AShooterOfEachKindUsesItsOwnProjectileSoundAndFlight) {
  struct Case { AIType type; const char* name; const char* root; const char* sound; };
  const Case cases[] = {
      {AIType::Ally, "Ally", "PlayerBullet", "sounds/ally_shoot.wav"},
      {AIType::Enemy, "Enemy", "EnemyBullet", "sounds/enemy_shoot.wav"},
      {AIType::Boss, "Boss", "BossBullet", "sounds/boss_shoot.wav"},
      {AIType::EnemyRocketLauncher, "EnemyRocketLauncher", "Rocket", "sounds/rocket_launcher_shoot.wav"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CombatScene s;
    Character& shooter = s.AI(c.type, {0, 0, 0}, c.name);
    cb::SceneObject& target = s.scene->CreateObject("Player");
    target.transform().SetPosition({0, 0, 30});
    s.Begin();
    shooter.currentTarget = &target;
    shooter.StartRoutine(s.hub->ShootObject(&shooter, 0.1f, c.name));
    s.Frames(8);
    EXPECT_EQ(s.PlayedCount(c.sound), 1);
    cb::SceneObject* shot = nullptr;
    for (cb::SceneObject* o : s.scene->roots())
      if (o->GetComponent<MoveInDirection>()) shot = o;
    ASSERT_NE(shot, nullptr);
    EXPECT_EQ(shot->name(), c.root);
    EXPECT_EQ(shot->child(0)->name(), c.name);
    if (c.type == AIType::EnemyRocketLauncher) {
      // The flight sound loops on the rocket and goes with it.
      cb::SoundSource* fly = nullptr;
      for (auto* src : shot->GetComponentsInChildren<cb::SoundSource>()) fly = src;
      ASSERT_NE(fly, nullptr);
      EXPECT_TRUE(fly->loop);
      EXPECT_EQ(fly->sceneObject().parent(), shot);
      EXPECT_EQ(fly->sceneObject().transform().localPosition(), cb::Vec3::Zero());
    }
  }
}

struct Rockets : ::testing::Test {
  CombatScene s;
  cb::SceneObject& Fire(const char* shooter, cb::Vec3 from) {
    cb::SceneObject& r = s.Projectile("templates/combat/rocket.json", shooter, from);
    auto* mover = r.GetComponent<MoveInDirection>();
    mover->gameManagers = s.hub;
    mover->moveSpeed = 10;
    r.GetComponent<DestroyAfterTime>()->timeToDestroyAfter = 3;
    return r;
  }
  int Exploded() { return s.PlayedCount("sounds/rocket_launcher_explode.wav"); }
};

TEST_F(Rockets, ABlastHurtsOnlyTheFirstSuitableColliderAndStillPlaysItsExplosion) {
  Character& first = s.AI(AIType::Enemy, {1, 0, 4}, "Enemy");
  Character& second = s.AI(AIType::Enemy, {-1, 0, 4}, "Enemy");
  s.Wall({0, 2, 5}, {6, 4, 0.2f});
  s.Begin();
  cb::Ref<cb::SceneObject> rocket = &Fire("Player", {0, 1.5f, 0});
  cb::Ref<cb::ParticleEffect> explosion =
      rocket->child(0)->GetComponent<Bullet>()->rocketExplosionParticle;
  for (int i = 0; i < 64 && rocket; ++i) s.Frames(1);
  EXPECT_FALSE(rocket);
  EXPECT_EQ(first.health, 10) << "the player's rocket deals playerCurrentDamage, no pop-up";
  EXPECT_EQ(first.popUpText->text, "");
  EXPECT_EQ(second.health, 20);
  EXPECT_EQ(Exploded(), 1);
  EXPECT_EQ(s.scene->Service<cb::CameraShake>().liveImpulses(), 1u);
  // Consumed by the hit and destroyed again by the explosion: the effect, left behind
  // before either, plays on.
  ASSERT_TRUE(explosion);
  EXPECT_EQ(explosion->sceneObject().parent(), nullptr);
  EXPECT_TRUE(explosion->IsPlaying());
  s.Frames(120);
  EXPECT_FALSE(explosion) << "it removes itself once played";
}

TEST_F(Rockets, EnemyRocketsGoThroughThePlayersAllies) {
  Character& player = s.Player({0, 0, 4});
  Character& ally = s.AI(AIType::Ally, {3, 0, 4}, "Ally");
  s.Begin();
  cb::Ref<cb::SceneObject> rocket = &Fire("EnemyRocketLauncher", {0, 1.5f, 0});
  for (int i = 0; i < 64 && rocket; ++i) s.Frames(1);
  EXPECT_FALSE(rocket);
  EXPECT_EQ(player.health, 50);
  EXPECT_EQ(ally.health, 30 - 12);
}

TEST_F(Rockets, ThePlayersRocketFliesOnThroughThePlayer) {
  Character& player = s.Player({0, 0, 2});
  s.Begin();
  cb::Ref<cb::SceneObject> rocket = &Fire("Player", {0, 1.5f, 0});
  s.Frames(20);
  EXPECT_TRUE(rocket);
  EXPECT_EQ(Exploded(), 0);
  EXPECT_EQ(player.health, 50);
}

TEST_F(Rockets, AnEmptyBlastStillExplodesAndALifetimeEndExplodesHarmlessly) {
  s.Wall({0, 2, 5}, {6, 4, 0.2f});
  Character& bystander = s.AI(AIType::Enemy, {20, 0, 0}, "Enemy");
  s.Begin();
  cb::Ref<cb::SceneObject> rocket = &Fire("Player", {0, 1.5f, 0});
  for (int i = 0; i < 64 && rocket; ++i) s.Frames(1);
  EXPECT_FALSE(rocket);
  EXPECT_EQ(Exploded(), 1);
  EXPECT_EQ(s.scene->Service<cb::CameraShake>().liveImpulses(), 1u);

  cb::Ref<cb::SceneObject> expiring = &Fire("Player", {0, 1.5f, -10});
  expiring->transform().SetRotation(cb::Quat::Euler(0, 180, 0));  // away from everything
  expiring->GetComponent<DestroyAfterTime>()->timeToDestroyAfter = 0.5f;
  s.Frames(40);
  EXPECT_FALSE(expiring);
  EXPECT_EQ(Exploded(), 2);
  EXPECT_EQ(bystander.health, 20);
}

// Rockets turn towards their target's aim point for the look-at time, then fly straight on.
TEST_F(Rockets, HomeForTheirLookAtTimeThenFlyStraight) {
  s.hub->enemyRocketLookAtTime = 0.5f;
  s.hub->enemyRocketLookAtSpeed = 4;
  cb::SceneObject& target = s.scene->CreateObject("Player");
  target.transform().SetPosition({10, -1.5f, 10});  // aim point at the rocket's height
  cb::SceneObject& rocket = Fire("EnemyRocketLauncher", {0, 0, 0});
  rocket.child(0)->GetComponent<Bullet>()->transformToLookAt = &target;
  auto offAim = [&] {
    return cb::Angle(rocket.transform().forward(),
                     target.transform().position() + cb::Vec3{0, 1.5f, 0} - rocket.transform().position());
  };
  const float before = offAim();
  s.Frames(16);
  EXPECT_LT(offAim(), before * 0.7f);
  s.Frames(24);  // past the half second
  const cb::Quat settled = rocket.transform().rotation();
  s.Frames(5);
  EXPECT_EQ(rocket.transform().rotation(), settled);
}

TEST(Lifetime, ZeroRemovesOnTheFirstFrameAndOtherwiseOneFrameAfterTheTimerReachesIt) {
  CombatScene s;
  cb::Ref<cb::SceneObject> now = &s.Projectile("templates/combat/player_bullet.json", "Player");
  now->GetComponent<DestroyAfterTime>()->timeToDestroyAfter = 0;
  cb::Ref<cb::SceneObject> later = &s.Projectile("templates/combat/player_bullet.json", "Player");
  later->GetComponent<DestroyAfterTime>()->timeToDestroyAfter = 4 * testing::kFrame;
  s.Frames(1);
  EXPECT_FALSE(now);
  s.Frames(3);  // the timer reaches 4 frames' time in frame 4
  EXPECT_TRUE(later);
  s.Frames(1);
  EXPECT_FALSE(later);
}

TEST(Lifetime, PlainBulletsStopAtWalls) {
  CombatScene s;
  s.Wall({0, 1.5f, 3}, {4, 4, 0.2f});
  cb::Ref<cb::SceneObject> bullet = &s.Projectile("templates/combat/player_bullet.json", "Player", {0, 1.5f, 0});
  bullet->GetComponent<MoveInDirection>()->moveSpeed = 10;
  bullet->GetComponent<DestroyAfterTime>()->timeToDestroyAfter = 5;
  s.Frames(40);
  EXPECT_FALSE(bullet);
}

TEST(Melee, AttackIndexCycles) {
  const std::pair<int, int> cases[] = {{1, 3}, {3, 2}, {2, 1}, {0, 3}, {7, 1}};
  for (auto [from, to] : cases) EXPECT_EQ(NextMeleeAttackIndex(from), to) << from;
}

// The squared distance is compared with the threshold as given, strictly.
TEST(Melee, StrikesOnlyInsideTheSquaredDistance) {
  for (float threshold : {4.0f, 4.01f}) {
    CombatScene s;
    Character& player = s.Player({0, 0, 0});
    Character& melee = s.AI(AIType::EnemyMelee, {0, 0, 2}, "EnemyMelee");
    s.Begin();
    melee.currentTarget = &player.sceneObject();
    melee.StartRoutine(s.hub->MeleeAttackObject(&melee, 0.1f, threshold));
    s.Frames(9);
    const bool struck = threshold > 4.0f;
    EXPECT_EQ(melee.aiController->characterToMeleeDamage.get() == &player, struck) << threshold;
    EXPECT_EQ(s.PlayedCount("sounds/melee_swoosh.wav"), struck ? 1 : 0);
    EXPECT_EQ(melee.animator()->GetInteger("MeleeAttackIndex"), struck ? 3 : 0);
  }
}

}  // namespace
}  // namespace cagebreak
