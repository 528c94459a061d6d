// Damage by projectile name and target kind, the allies-first rule, critical hits, death and
// its bookkeeping, melee blows, footsteps and coin pickup.
#include <gtest/gtest.h>

#include <cstring>

#include "combat_fixture.h"
#include "engine/anim/register.h"
#include "game/authoring_warning.h"
#include "engine/render/camera_shake.h"

namespace cagebreak {
namespace {

using testing::CombatScene;

// Returns the collider on the projectile's first child, the same child that the fixture's
// Projectile names after the shooter. Tests pass it straight to OnTriggerEnter, so a hit needs no
// physics step. The template must have that child with a collider on it, since neither lookup is
// checked.
cb::Collider& ShapeOf(cb::SceneObject& projectile) {
  return *projectile.child(0)->GetComponent<cb::Collider>();
}

// Counts exact name matches and leaves out objects already marked destroyed, which the scene's
// list may still hold.
int CountNamed(cb::Scene& scene, const std::string& name) {
  int n = 0;
  for (cb::SceneObject* o : scene.objects()) n += o->name() == name && !o->destroyed();
  return n;
}

// Picks the fighter whose OnTriggerEnter is called. FirstAlly needs a case with at least one ally,
// because the test then dereferences ally[0].
enum class Hit { Player, Enemy, FirstAlly };

// Player damage 10, ally 4, enemy 6, boss 9 (see the fixture's tuning).
TEST(CharacterDamage, RoutedByProjectileNameAndTargetKind) {
  struct Case {
    const char* what;
    const char* shooter;
    Hit target;
    int allies;
    // Expected losses, not remaining health. With two allies, an enemy bullet at the player costs
    // ally1 6 and the others nothing, so ally1 ends at 30 - 6 = 24.
    float player, ally1, ally2, enemy;  // health lost
    bool consumed;
  };
  const Case cases[] = {
      {"enemy bullet at the player, two allies", "Enemy", Hit::Player, 2, 0, 6, 0, 0, true},
      {"enemy bullet at the player, no ally", "Enemy", Hit::Player, 0, 6, 0, 0, 0, true},
      {"boss bullet at the player, one ally", "Boss", Hit::Player, 1, 0, 9, 0, 0, true},
      {"boss bullet at the player, no ally", "Boss", Hit::Player, 0, 9, 0, 0, 0, true},
      {"player bullet at the player", "Player", Hit::Player, 0, 0, 0, 0, 0, false},
      {"ally bullet at the player", "Ally", Hit::Player, 1, 0, 0, 0, 0, false},
      {"player bullet at an enemy", "Player", Hit::Enemy, 0, 0, 0, 0, 10, true},
      {"ally bullet at an enemy", "Ally", Hit::Enemy, 1, 0, 0, 0, 4, true},
      {"enemy bullet at an enemy", "Enemy", Hit::Enemy, 0, 0, 0, 0, 0, false},
      {"boss bullet at an enemy", "Boss", Hit::Enemy, 0, 0, 0, 0, 0, false},
      {"rocket by its name at the player", "EnemyRocketLauncher", Hit::Player, 0, 0, 0, 0, 0, false},
      {"unknown name at an enemy", "Crate", Hit::Enemy, 0, 0, 0, 0, 0, false},
      {"enemy bullet at an ally", "Enemy", Hit::FirstAlly, 2, 0, 0, 0, 0, false},
      {"player bullet at an ally", "Player", Hit::FirstAlly, 1, 0, 0, 0, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh scene for each case keeps health, ally lists and view angles from leaking into the
    // next one.
    CombatScene s;
    Character& player = s.Player({0, 0, 0});
    player.health = 50;
    Character* ally[2] = {nullptr, nullptr};
    // Creation order is also the order in hub->allies, because the fixture appends each fighter as
    // it makes it. That order decides who absorbs a hit, so ally[0] must be made first.
    for (int i = 0; i < c.allies; ++i) ally[i] = &s.AI(AIType::Ally, {-3.0f - 2 * i, 0, 0}, "Ally");
    Character& enemy = s.AI(AIType::Enemy, {5, 0, 5}, "Enemy");
    s.Begin();
    // A narrow angle set after start-up, so that a later 360 can only come from the hit.
    player.fieldOfView->viewAngle = 90;
    // The Ref turns null once its object is destroyed, which is how the consumed column is
    // checked. The projectile spawns at height 50, well away from the fighters.
    cb::Ref<cb::SceneObject> projectile = &s.Projectile("templates/combat/enemy_bullet.json", c.shooter);
    Character& target = c.target == Hit::Player ? player : c.target == Hit::Enemy ? enemy : *ally[0];
    // Called directly with no frame run afterwards, so the checks below see the immediate effect
    // of this one hit.
    target.OnTriggerEnter(ShapeOf(*projectile));

    EXPECT_EQ(50 - player.health, c.player);
    if (ally[0]) { EXPECT_EQ(30 - ally[0]->health, c.ally1); }
    if (ally[1]) { EXPECT_EQ(30 - ally[1]->health, c.ally2); }
    EXPECT_EQ(20 - enemy.health, c.enemy);
    EXPECT_EQ(!projectile, c.consumed) << "a hit consumes the projectile; others pass through";
    if (c.target == Hit::FirstAlly) {
      EXPECT_EQ(player.fieldOfView->viewAngle, 360) << "an ally under fire makes the player look around";
    }
    // Limited to hits that cost health: bullets that pass through an enemy are not checked for a
    // change of view angle.
    if (c.target == Hit::Enemy && c.enemy > 0) { EXPECT_EQ(enemy.fieldOfView->viewAngle, 360); }
  }
}

TEST(CharacterDamage, AlliesAbsorbHitsInListOrderAndBleedOnThePlayerWhileAlive) {
  CombatScene s;
  Character& player = s.Player();
  player.health = 50;
  Character& first = s.AI(AIType::Ally, {-3, 0, 0}, "Ally");
  Character& second = s.AI(AIType::Ally, {-6, 0, 0}, "Ally");
  s.Begin();
  // Set after start-up so that blows of 6 take the ally from 7 to 1, still alive, and then from 1
  // to -5, dead.
  first.health = 7;
  player.DamagePlayerAllies(6, nullptr);
  EXPECT_EQ(first.health, 1);
  EXPECT_TRUE(player.bloodParticle->IsPlaying()) << "the ally's wound shows on the player";
  EXPECT_FALSE(first.bloodParticle->IsPlaying());
  // Clears the blood from the first blow; otherwise the IsPlaying check after the killing blow
  // could see the old effect.
  player.bloodParticle->Stop(true, cb::StopBehavior::StopEmittingAndClear);
  s.Begin();

  // The blow that kills the ally does not bleed on the player; the ally leaves the list and
  // drops no coins, and the next hit goes to the second ally.
  player.DamagePlayerAllies(6, nullptr);
  EXPECT_LE(first.health, 0);
  EXPECT_FALSE(player.bloodParticle->IsPlaying());
  EXPECT_FALSE(first.active);
  EXPECT_EQ(s.hub->allies.size(), 1u);
  EXPECT_EQ(CountNamed(*s.scene, "Coin"), 0);
  // The list now begins with the second ally, so it drops from 30 to 24 while the player still has
  // the full 50.
  player.DamagePlayerAllies(6, nullptr);
  EXPECT_EQ(second.health, 24);
  EXPECT_EQ(player.health, 50);
}

TEST(CharacterDamage, PlayerOverheadShowsTheAllyCountUntilTheLastAllyDies) {
  CombatScene s;
  Character& player = s.Player();
  Character& ally = s.AI(AIType::Ally, {-3, 0, 0}, "Ally");
  s.Begin();
  player.UpdateDisplayedHealthRelatedInformation();
  // 30 frames of 1/64 s are about 0.47 s, time for the badge to fade in and the health bar to fade
  // out.
  s.Frames(30);
  EXPECT_EQ(player.playerAllyAmount->text, "1");
  EXPECT_GE(player.playerAllyAmountFadeOut->uiGroup->alpha, 1);
  EXPECT_LE(player.characterHealthBarFadeOut->uiGroup->alpha, 0);

  // 100 is more than the ally's 30 health, so this one call kills it.
  ally.UpdateHealth(100, nullptr, false);  // Die refreshes the player's overhead
  s.Frames(30);
  EXPECT_EQ(player.playerAllyAmount->text, "0");
  EXPECT_LE(player.playerAllyAmountFadeOut->uiGroup->alpha, 0);
  EXPECT_GE(player.characterHealthBarFadeOut->uiGroup->alpha, 1);
}

// Mend: an entry whose fighter no longer exists is skipped wherever the lists are walked.
TEST(CharacterDamage, DestroyedFightersInTheListsAreSkipped) {
  CombatScene s;
  Character& player = s.Player();
  Character& gone = s.AI(AIType::Ally, {-3, 0, 0}, "Ally");
  Character& alive = s.AI(AIType::Ally, {-6, 0, 0}, "Ally");
  s.Begin();
  // Destroys the AI root, and the fighter under it, directly instead of through damage, so the
  // bookkeeping of a death does not run for it.
  s.scene->Destroy(gone.sceneObject().parent());
  player.DamagePlayerAllies(6, nullptr);
  EXPECT_EQ(alive.health, 24);
  player.UpdateDisplayedHealthRelatedInformation();
  // Two allies were listed, but the count shows just the one that still exists.
  EXPECT_EQ(player.playerAllyAmount->text, "1");
  // Nothing is asserted here: the frames must simply run with the destroyed ally around.
  s.Frames(2);
}

// Critical hits: "-" and the damage in general form; 0 and 1 make every hit critical.
TEST(CharacterCritical, RollWithAFixedSeed) {
  for (int probability : {1, 0}) {
    CombatScene s;
    s.hub->playerRandomCriticalProbability = probability;
    Character& enemy = s.AI(AIType::Enemy, {0, 0, 5}, "Enemy");
    s.Begin();
    // Raised from the tuned 20 so the remaining health is easy to read: 100 - (10 + 5) = 85.
    enemy.health = 100;
    enemy.OnTriggerEnter(ShapeOf(s.Projectile("templates/combat/player_bullet.json", "Player")));
    EXPECT_EQ(enemy.popUpText->text, "-15") << probability;
    EXPECT_EQ(enemy.popUpText->color, s.hub->damageTextCriticalColor);
    EXPECT_EQ(enemy.health, 85);
    // Exactly one camera impulse for one critical hit; the scene is new on each pass, so none is
    // left over from the other probability.
    EXPECT_EQ(s.scene->Service<cb::CameraShake>().liveImpulses(), 1u);
    // The animator needs a frame before its current state shows the pop-up.
    s.Frames(1);
    EXPECT_EQ(enemy.popUpTextAnimator->currentStateName(), "Rise") << "the pop-up plays";
  }

  // The fixed seed makes the sequence of rolls repeatable, so this part gives the same count on
  // every run of the same code.
  CombatScene s(3);
  s.hub->playerRandomCriticalProbability = 4;
  Character& enemy = s.AI(AIType::Enemy, {0, 0, 5}, "Enemy");
  s.Begin();
  s.hub->playerCurrentDamage = 12.5f;  // after the start-up reset
  int critical = 0;
  for (int i = 0; i < 200; ++i) {
    // Refilled before each shot, because 200 hits of at least 12.5 would otherwise kill the enemy
    // partway through.
    enemy.health = 1000;
    enemy.OnTriggerEnter(ShapeOf(s.Projectile("templates/combat/player_bullet.json", "Player")));
    // A critical hit adds playerCriticalDamage: 12.5 + 5 = 17.5. The text must be one of these two
    // values, and its colour must agree with it.
    const bool hit = enemy.popUpText->text == "-17.5";
    if (!hit) { EXPECT_EQ(enemy.popUpText->text, "-12.5"); }
    EXPECT_EQ(enemy.popUpText->color, hit ? s.hub->damageTextCriticalColor : s.hub->damageTextNonCriticalColor);
    critical += hit;
  }
  // One chance in four over 200 shots gives about 50 criticals with a standard deviation near 6,
  // so 30 to 70 leaves room for a different roll sequence but catches a wrong probability.
  EXPECT_GE(critical, 30);
  EXPECT_LE(critical, 70);
}

TEST(CharacterDeath, EnemyDiesAtZeroOnceDropsCoinsLeavesTheListAndGoesAfterTheDelay) {
  CombatScene s;
  s.Player({0, 0, -10});
  Character& enemy = s.AI(AIType::Enemy, {0, 0, 5}, "Enemy");
  s.Begin();
  // Watches the AI root, not the fighter, because the delayed removal has to take the whole root
  // away.
  cb::Ref<cb::SceneObject> root = enemy.sceneObject().parent();
  // Copied before the death so the sparks' start colour can be compared with the living body's
  // colour.
  const cb::Color body = enemy.meshRenderers.front()->material()->color;
  enemy.UpdateHealth(10, nullptr, false);
  EXPECT_TRUE(enemy.active);
  enemy.UpdateHealth(10, nullptr, false);  // exactly 0 kills
  EXPECT_FALSE(enemy.active);
  EXPECT_EQ(enemy.sceneObject().layer(), 11);
  EXPECT_TRUE(s.hub->enemies.empty());
  EXPECT_EQ(CountNamed(*s.scene, "Coin"), 3);
  // The dead body is hidden, no longer moved by forces and no longer blocks others, yet the object
  // stays until the delay is over so that the death effect can play.
  EXPECT_FALSE(enemy.meshRenderers.front()->enabled());
  EXPECT_TRUE(enemy.mainBody->isKinematic);
  EXPECT_TRUE(enemy.mainCollider->isTrigger);
  EXPECT_TRUE(enemy.deathParticle->IsPlaying());
  auto* sparks = enemy.deathParticle->sceneObject().child(0)->GetComponent<cb::ParticleEffect>();
  EXPECT_EQ(sparks->startColor, body);
  EXPECT_EQ(s.PlayedCount("sounds/die.wav"), 1);
  EXPECT_EQ(enemy.characterHealthBar->fillAmount, 0);

  // The enemy is already at 0 and inactive. If the death ran again, the coins would go from 3 to 6
  // and the sound would play twice.
  enemy.UpdateHealth(10, nullptr, false);  // a later hit: no second death
  EXPECT_EQ(CountNamed(*s.scene, "Coin"), 3);
  EXPECT_EQ(s.PlayedCount("sounds/die.wav"), 1);

  // At 1/64 s a frame, 1 s is 64 frames: after 63 the root must still exist, and after 65 it must
  // be gone.
  s.Frames(63);  // aiDeathDelay is 1 s
  EXPECT_TRUE(root);
  s.Frames(2);
  EXPECT_FALSE(root);
}

TEST(CharacterDeath, BossDropsItsOwnCoinsAndSound) {
  CombatScene s;
  s.Player({0, 0, -10});
  Character& boss = s.AI(AIType::Boss, {0, 0, 5}, "Boss");
  s.Begin();
  // Takes the boss from 100 to exactly 0. The 5 coins below are bossCoinDropAmount, not the 3 of
  // ordinary enemies.
  boss.UpdateHealth(100, nullptr, false);
  EXPECT_EQ(CountNamed(*s.scene, "Coin"), 5);
  EXPECT_TRUE(s.hub->enemies.empty());
  EXPECT_EQ(s.PlayedCount("sounds/boss_die.wav"), 1);
  EXPECT_EQ(s.PlayedCount("sounds/die.wav"), 0);
}

TEST(CharacterDeath, AnEnormousCoinDropIsCappedWithOneWarningNamingTheField) {
  CombatScene s;
  s.Player({0, 0, -10});
  // The largest 32-bit signed int, set before start-up.
  s.hub->enemyCoinDropAmount = 2147483647;
  Character& enemy = s.AI(AIType::Enemy, {0, 0, 5}, "Enemy");
  s.Begin();
  enemy.UpdateHealth(100, nullptr, false);
  EXPECT_EQ(CountNamed(*s.scene, "Coin"), 200);
  std::vector<std::string> capped;
  // Keeps the lines that name this field, so that unrelated warnings from the scene do not upset
  // the count.
  for (const std::string& line : s.scene->Service<AuthoringWarnings>().lines())
    if (line.find("enemyCoinDropAmount") != std::string::npos) capped.push_back(line);
  // Must stop the test on failure, because the next check reads capped[0].
  ASSERT_EQ(capped.size(), 1u);
  EXPECT_NE(capped[0].find("field \"enemyCoinDropAmount\" is 2147483647; a drop is capped at 200 coins"),
            std::string::npos)
      << capped[0];
}

TEST(CharacterDeath, SpawnCoinsOfNothingOrLessSpawnsNothing) {
  CombatScene s;
  Character& enemy = s.AI(AIType::Enemy, {0, 0, 5}, "Enemy");
  enemy.SpawnCoins(0, {});
  enemy.SpawnCoins(-2, {});
  EXPECT_EQ(CountNamed(*s.scene, "Coin"), 0);
  // A positive amount on the same enemy shows that the zeros above come from the amounts, not from
  // a setup that cannot spawn coins.
  enemy.SpawnCoins(2, {});
  EXPECT_EQ(CountNamed(*s.scene, "Coin"), 2);
}

TEST(CharacterDeath, PlayerDiesOnceAndKeepsItsBodyInTheScene) {
  CombatScene s;
  Character& player = s.Player();
  s.Begin();  // the hub's start-up heals the player to full
  player.health = 5;
  player.UpdateHealth(5, nullptr, false);
  EXPECT_FALSE(player.active);
  EXPECT_EQ(player.sceneObject().layer(), 11);
  EXPECT_EQ(s.PlayedCount("sounds/die.wav"), 1);
  EXPECT_EQ(player.characterHealthBar->fillAmount, 0);
  // 80 frames are 1.25 s, past both death delays of 1 s, so a timed removal like an enemy's would
  // have happened by now.
  s.Frames(80);
  EXPECT_FALSE(player.sceneObject().destroyed());
  // Restoring the living body as the level start does.
  player.ToggleRagdoll(false, {});
  EXPECT_FALSE(player.mainBody->isKinematic);
  EXPECT_FALSE(player.mainCollider->isTrigger);
}

// Melee damage always lands on the player's side by the allies-first rule, whoever was struck.
TEST(CharacterMelee, BlowGoesToThePlayersSide) {
  struct Case { AIType attacker; float damage; };
  for (Case c : {Case{AIType::EnemyMelee, 7}, Case{AIType::EnemyPeasant, 3}}) {
    CombatScene s;
    Character& player = s.Player();
    player.health = 50;
    Character& first = s.AI(AIType::Ally, {-3, 0, 0}, "Ally");
    Character& struck = s.AI(AIType::Ally, {-6, 0, 0}, "Ally");
    // Named "EnemyMelee" in both cases, so the 3 damage of the peasant case shows that the amount
    // follows aiType and not the object's name.
    Character& attacker = s.AI(c.attacker, {-6, 0, 2}, "EnemyMelee");
    s.Begin();
    struck.fieldOfView->viewAngle = 90;
    // Set by hand because the fixture keeps AIController switched off, so nothing else picks a
    // target.
    attacker.aiController->characterToMeleeDamage = &struck;
    attacker.MeleeDamageCurrentTarget();
    // The first listed ally pays, leaving it 23 or 27, although the second one was struck. The
    // struck ally loses nothing but is made to look all round.
    EXPECT_EQ(first.health, 30 - c.damage);
    EXPECT_EQ(struck.health, 30);
    EXPECT_EQ(struck.fieldOfView->viewAngle, 360);
    // Stops the test if nothing was played, because back() on an empty log is undefined.
    ASSERT_EQ(s.PlayedCount("sounds/melee_attack.wav"), 1);
    EXPECT_EQ(s.played().back().objectName, "Sound");

    // No victim: nothing is dealt.
    attacker.aiController->characterToMeleeDamage = nullptr;
    attacker.MeleeDamageCurrentTarget();
    EXPECT_EQ(first.health, 30 - c.damage);
  }
}

TEST(CharacterEvents, FootstepsPlayTheNumberedClipForThePlayerOnly) {
  CombatScene s;
  Character& player = s.Player();
  Character& enemy = s.AI(AIType::Enemy, {0, 0, 5}, "Enemy");
  s.Begin();
  player.PlayFootstepSound(1);
  player.PlayFootstepSound(2);
  player.PlayFootstepSound(3);
  enemy.PlayFootstepSound(1);
  EXPECT_EQ(s.PlayedCount("sounds/footstep1.wav"), 1);
  EXPECT_EQ(s.PlayedCount("sounds/footstep2.wav"), 1);
  // The total covers the rest: neither the unknown number 3 nor the enemy's step added a sound,
  // under any clip name.
  EXPECT_EQ(s.played().size(), 2u);
}

TEST(CharacterEvents, PlayerCollectsACoinItTouches) {
  CombatScene s;
  Character& player = s.Player();
  cb::SceneObject& coin = s.scene->Instantiate(*s.hub->coinParticleTemplate, {0, 0, 3}, cb::Quat::Identity());
  cb::Ref<cb::SceneObject> coinRef = &coin;
  s.Begin();
  // A hand-made contact with just the collider filled in. The hub has no currency manager here, so
  // the test checks the coin's removal and the sound, not the coin count.
  cb::Collision touch;
  touch.collider = coin.GetComponent<cb::Collider>();
  player.OnCollisionEnter(touch);
  EXPECT_FALSE(coinRef);
  EXPECT_EQ(s.PlayedCount("sounds/pick_up_coin.wav"), 1);
}

TEST(CharacterFrame, CanvasFacesTheCameraAndCirclePointHoldersFollow) {
  CombatScene s;
  cb::SceneObject& cam = s.scene->CreateObject("Camera");
  cam.transform().SetEulerAngles({40, 20, 0});
  s.hub->mainCamera = &cam.AddComponent<cb::Camera>();
  Character& enemy = s.AI(AIType::Enemy, {0, 0, 5}, "Enemy");
  cb::SceneObject& holder = s.scene->CreateObject("CirclePoints");
  enemy.enemyCirclePointParents.emplace_back(&holder);
  s.Begin();
  enemy.transform().SetPosition({2, 0, 7});
  // Used here to run one more frame. There is no player in this scene to put back, so the enemy
  // keeps its new position.
  s.Begin();
  const cb::Vec3 f = enemy.characterCanvas->transform().forward();
  const cb::Vec3 want = cam.transform().forward();
  // Compared with a tolerance, since the canvas direction goes through a rotation and back and may
  // differ in the last bits.
  EXPECT_NEAR(f.x, want.x, 1e-4f);
  EXPECT_NEAR(f.y, want.y, 1e-4f);
  EXPECT_NEAR(f.z, want.z, 1e-4f);
  EXPECT_EQ(holder.transform().position().x, enemy.transform().position().x);
}

// The canvas keeps its look rotation while the direction keeps its bits; every frame it must
// still come out as LookAtOffset would turn it, through stands, moves, turns and camera turns.
TEST(CharacterFrame, CanvasTurnsToTheBitAsLookAtOffsetWouldEveryFrame) {
  CombatScene s;
  cb::SceneObject& cam = s.scene->CreateObject("Camera");
  cam.transform().SetEulerAngles({40, 20, 0});
  s.hub->mainCamera = &cam.AddComponent<cb::Camera>();
  Character& enemy = s.AI(AIType::Enemy, {0, 0, 5}, "Enemy");
  cb::Transform& canvas = enemy.characterCanvas->transform();
  // A twin beside the canvas, turned by LookAtOffset itself.
  cb::Transform& twin = s.scene->CreateObject("Twin", &enemy.sceneObject()).transform();
  s.Begin();
  for (int frame = 0; frame < 12; ++frame) {
    // Frames 1, 5 and 9 move the enemy, 2, 6 and 10 turn it, and 7 turns the camera. The others
    // change nothing, so both a kept and a recomputed rotation are exercised.
    if (frame % 4 == 1) enemy.transform().SetPosition(enemy.transform().position() + cb::Vec3{0.013f, 0, -0.7f});
    if (frame % 4 == 2) enemy.transform().SetRotation(cb::Quat::Euler(0, 17.0f * frame, 0));
    if (frame == 7) cam.transform().SetEulerAngles({35, -60, 0});
    s.Frames(1);
    // The twin shares the canvas's parent, so with the same local position and the same direction
    // the two local rotations can be compared directly.
    twin.SetLocalPosition(canvas.localPosition());
    twin.LookAtOffset(cam.transform().forward());
    const cb::Quat want = twin.localRotation(), got = canvas.localRotation();
    // Compares raw bytes, which is stricter than ==: 0 and -0 are equal as floats but differ here.
    EXPECT_EQ(std::memcmp(&want, &got, sizeof want), 0) << "frame " << frame;
  }
}

}  // namespace
}  // namespace cagebreak

namespace cagebreak {
namespace {

// The player opens the boss door once it may be opened; other fighters never do.
TEST(CharacterEvents, BossDoorOpensForThePlayerWhenOpennable) {
  testing::CombatScene s;
  Character& player = s.Player();
  Character& enemy = s.AI(AIType::Enemy, {5, 0, 0}, "Enemy");
  cb::SceneObject& door = s.scene->CreateObject("BossDoorTrigger");
  door.SetTag("BossDoor");
  auto& volume = door.AddComponent<cb::BoxCollider>();
  volume.isTrigger = true;
  // The animator sits on a child of the tagged trigger object, so the character has to look below
  // the collider it touched.
  cb::SceneObject& gate = s.scene->CreateObject("Gate", &door);
  auto& animator = gate.AddComponent<cb::AnimationController>();
  // A library of its own: asset paths stay inside their folder, and the fixture is not in assets/.
  cb::AssetLibrary fixtures{"tests/fixtures/game"};
  // This library is separate from the fixture's, so the animation asset types must be registered
  // with it before the Load below.
  cb::RegisterAnimAssets(fixtures);
  animator.controller = fixtures.Load<cb::AnimationControllerAsset>("boss_door_controller.json");
  s.Begin();

  player.OnTriggerEnter(volume);  // not yet opennable
  EXPECT_FALSE(animator.GetBool("Openned"));
  animator.SetBool("Opennable", true);
  // The flag is already set, so only the kind of fighter can keep the door shut here.
  enemy.OnTriggerEnter(volume);
  EXPECT_FALSE(animator.GetBool("Openned"));
  player.OnTriggerEnter(volume);
  EXPECT_TRUE(animator.GetBool("Openned"));
  // Opening also clears the flag that allowed it, so entering the volume again finds nothing to
  // open.
  EXPECT_FALSE(animator.GetBool("Opennable"));
  EXPECT_EQ(s.PlayedCount("sounds/boss_gate_open.wav"), 1);
  player.OnTriggerEnter(volume);  // once only
  EXPECT_EQ(s.PlayedCount("sounds/boss_gate_open.wav"), 1);
}

}  // namespace
}  // namespace cagebreak

namespace cagebreak {
namespace {

TEST(CharacterEvents, CageVolumeGivesThePlayerAPlusOneAndTheCageSound) {
  testing::CombatScene s;
  // Differs from the white and red damage colours of the fixture, so the colour check below cannot
  // pass by accident.
  s.hub->cageTextColor = {0.2f, 0.9f, 0.3f, 1};
  Character& player = s.Player();
  Character& enemy = s.AI(AIType::Enemy, {5, 0, 0}, "Enemy");
  cb::SceneObject& cage = s.scene->CreateObject("CageTrigger");
  cage.SetTag("Cage");
  auto& volume = cage.AddComponent<cb::BoxCollider>();
  volume.isTrigger = true;
  s.Begin();
  enemy.OnTriggerEnter(volume);
  EXPECT_EQ(s.PlayedCount("sounds/open_cage.wav"), 0);
  player.OnTriggerEnter(volume);
  EXPECT_EQ(player.popUpText->text, "+1");
  EXPECT_EQ(player.popUpText->color, s.hub->cageTextColor);
  EXPECT_EQ(s.PlayedCount("sounds/open_cage.wav"), 1);
  // Switches the flag by hand instead of killing the player, which keeps the death's own effects
  // out of the test.
  player.active = false;  // a dead player opens nothing
  player.OnTriggerEnter(volume);
  EXPECT_EQ(s.PlayedCount("sounds/open_cage.wav"), 1);
}

TEST(CharacterEvents, CameraBloodFadesInWaitsAndFadesOut) {
  testing::CombatScene s;
  cb::SceneObject& overlay = s.scene->CreateObject("CameraBlood");
  auto& group = overlay.AddComponent<cb::UIGroup>();
  group.alpha = 0;
  s.hub->cameraBlood = &overlay.AddComponent<UIFadeOut>();
  s.hub->cameraBloodFadeInTime = 8;    // alpha per second
  s.hub->cameraBloodFadeOutTime = 2;
  s.hub->cameraBloodFadeOutDelay = 0.5f;
  Character& player = s.Player();
  s.Begin();
  player.StartRoutine(player.ShowCameraBlood());
  // At 8 alpha per second the fade-in needs 1/8 s, or 8 frames, so 16 leave a margin.
  s.Frames(16);  // a quarter second: fully in
  EXPECT_GE(group.alpha, 1);
  // 32 frames cover the 0.5 s delay. Falling from 1 to 0.5 at 2 per second takes 16 more, so the
  // 40 allow for some frames lost between the stages.
  s.Frames(32 + 40);  // the delay, then most of the way out at 2 per second
  EXPECT_LT(group.alpha, 0.5f);
}

TEST(CharacterLook, ApplyMaterialDressesEveryBodyRenderer) {
  testing::CombatScene s;
  Character& enemy = s.AI(AIType::Enemy, {0, 0, 0}, "Enemy");
  auto ally = s.assets.Load<cb::Material>("materials/fighter_ally.json");
  enemy.ApplyMaterial(ally);
  // Without this, an empty renderer list would let the loop below pass without checking anything.
  ASSERT_FALSE(enemy.meshRenderers.empty());
  // Compares pointers: each renderer must use the loaded material itself, not a copy that looks
  // the same.
  for (const auto& r : enemy.meshRenderers) EXPECT_EQ(r->material(), ally.get());
}

}  // namespace
}  // namespace cagebreak
