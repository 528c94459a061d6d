// The player controller on the real engine: movement by the joystick through the camera's
// flattened axes with the acceleration ramp, target choice and turning, the stopped state,
// the base test and the contacts that free waiting allies.
#include <gtest/gtest.h>

#include "engine/physics/primitive_colliders.h"
#include "game/levels/level_controller.h"
#include "game/levels/level_manager.h"
#include "tests/game/ai/ai_fixture.h"

namespace cagebreak {
namespace {

using testing::AIScene;

// With accelerateSpeed 2 at 1/64 s frames the ramp adds 1/32 a frame and moves after the
// step reads it: over 64 frames the factors are 0, 1/32, ..., 31/32 and then 32 frames of 1,
// 15.5 + 32 = 47.5 frames' worth at full speed: 47.5 / 64 s x 4 units/s.
constexpr float kOneSecondAtRamp = 47.5f / 64.0f * 4.0f;

struct MoveRow {
  const char* what;
  cb::Vec3 cameraEuler;
  cb::Vec3 joystick;
  cb::Vec3 moved;    // after one second
  cb::Vec3 forward;  // the player's facing afterwards
};

TEST(PlayerController, MovesOverOneSecondThroughTheCamerasFlattenedAxes) {
  const float k = kOneSecondAtRamp;
  const MoveRow rows[] = {
      {"camera along +x, stick up", {45, 90, 0}, {0, 1, 0}, {k, 0, 0}, {1, 0, 0}},
      {"camera along +x, stick right", {45, 90, 0}, {1, 0, 0}, {0, 0, -k}, {0, 0, -1}},
      {"camera along +x, diagonal", {45, 90, 0}, {0.6f, 0.8f, 0}, {0.8f * k, 0, -0.6f * k}, {0.8f, 0, -0.6f}},
      {"camera along +z, stick left", {30, 0, 0}, {-1, 0, 0}, {-k, 0, 0}, {-1, 0, 0}},
      // Straight down the vertical axis moves nothing and leaves the facing alone.
      {"camera straight down, stick up", {90, 0, 0}, {0, 1, 0}, {0, 0, 0}, {0, 0, 1}},
      {"camera straight down, stick right", {90, 0, 0}, {1, 0, 0}, {k, 0, 0}, {1, 0, 0}},
  };
  for (const MoveRow& row : rows) {
    SCOPED_TRACE(row.what);
    AIScene s;
    PlayerController& p = s.PlayerWithController({1, 0, 2});
    s.camera->transform().SetEulerAngles(row.cameraEuler);
    s.Begin();
    EXPECT_FLOAT_EQ(p.movementSpeed, 4) << "playerSpeed at start";
    s.joystick->inputDirection = row.joystick;
    p.moving = true;
    s.Frames(64);
    cb::Vec3 moved = p.transform().position() - cb::Vec3{1, 0, 2};
    EXPECT_NEAR(moved.x, row.moved.x, 1e-4f);
    EXPECT_NEAR(moved.y, row.moved.y, 1e-4f);
    EXPECT_NEAR(moved.z, row.moved.z, 1e-4f);
    EXPECT_FLOAT_EQ(p.accelerate, 1);
    cb::Vec3 f = p.transform().forward();
    EXPECT_NEAR(f.x, row.forward.x, 1e-4f);
    EXPECT_NEAR(f.z, row.forward.z, 1e-4f);
  }
}

// Releasing stops the player at once (the joystick clears its direction) while the ramp runs
// down over 1 / accelerateSpeed seconds.
TEST(PlayerController, ReleasingStopsAtOnceWhileTheRampRunsDown) {
  AIScene s;
  PlayerController& p = s.PlayerWithController();
  s.Begin();
  s.joystick->inputDirection = {0, 1, 0};
  p.moving = true;
  s.Frames(40);
  s.joystick->inputDirection = {};
  p.moving = false;
  cb::Vec3 at = p.transform().position();
  s.Frames(8);
  EXPECT_EQ(p.transform().position(), at);
  EXPECT_FLOAT_EQ(p.accelerate, 0.75f);
  s.Frames(32);
  EXPECT_FLOAT_EQ(p.accelerate, 0);
}

TEST(PlayerController, TargetsIgnoreAlliesAndTheTurnIsYawOnly) {
  AIScene s;
  PlayerController& p = s.PlayerWithController();
  s.Begin();
  FieldOfView& view = *s.player->fieldOfView;
  view.StopAllRoutines();  // no scans: the test writes what the player sees
  cb::SceneObject& ally = s.scene->CreateObject("Ally");
  ally.transform().SetPosition({1, 0, 1});
  cb::SceneObject& waiting = s.scene->CreateObject("AllyDeactivated");
  waiting.transform().SetPosition({-1, 0, 1});
  view.visibleTargets = {&ally, &waiting};
  s.Frames(1);
  EXPECT_FALSE(s.player->currentTarget);

  cb::SceneObject& enemy = s.scene->CreateObject("EnemyMelee");
  enemy.transform().SetPosition({10, 5, 0});  // to the right and above
  view.visibleTargets = {&ally, &enemy, &waiting};
  s.Frames(64);
  EXPECT_EQ(s.player->currentTarget.get(), &enemy);
  cb::Vec3 f = p.transform().forward();
  EXPECT_NEAR(f.x, 1, 1e-3f) << "turned towards the target";
  EXPECT_NEAR(f.y, 0, 1e-4f) << "never tilted towards a target above";
  EXPECT_FLOAT_EQ(view.viewAngle, s.hub->playerSpotAngle);
}

TEST(PlayerController, StoppedStateHidesTheWeaponFreezesTheBodyAndRaisesTheRestartFlag) {
  AIScene s;
  PlayerController& p = s.PlayerWithController();
  p.weapon = &s.scene->CreateObject("Gun", &p.sceneObject());
  s.Begin();
  EXPECT_TRUE(p.weapon->activeSelf());
  EXPECT_FALSE(s.player->mainBody->isKinematic);
  s.hub->gameInProgress = false;
  s.Frames(1);
  EXPECT_FALSE(p.weapon->activeSelf());
  EXPECT_TRUE(s.player->mainBody->isKinematic);
  EXPECT_TRUE(s.player->restartTrigger);
  s.hub->gameInProgress = true;
  s.Frames(1);
  EXPECT_TRUE(p.weapon->activeSelf());
  EXPECT_FALSE(s.player->restartTrigger) << "a new firing loop was started";
}

// A section the player controller can see: a level manager with one spawned section whose base
// door barrier stands at z = 10, and a waiting ally nested four levels under it.
struct SectionScene {
  AIScene s;
  LevelManager* levels = nullptr;
  LevelController* section = nullptr;
  cb::SceneObject* marker = nullptr;
  SectionScene() {
    cb::SceneObject& manager = s.scene->CreateObject("Levels");
    levels = &manager.AddComponent<LevelManager>();
    levels->gameManagers = s.hub;
    s.hub->levelManager = levels;
    cb::SceneObject& sectionObject = s.scene->CreateObject("Section");
    section = &sectionObject.AddComponent<LevelController>();
    section->allowedToLoadLevel = false;  // laid out by hand here
    section->gameManagers = s.hub;
    cb::SceneObject& barrier = s.scene->CreateObject("BaseDoorBarrier", &sectionObject);
    barrier.transform().SetPosition({0, 0, 10});
    section->baseDoorBarrier = &barrier.AddComponent<cb::BoxCollider>();
    cb::SceneObject& holder = s.scene->CreateObject("AllySpawnHolder", &sectionObject);
    marker = &s.scene->CreateObject("Marker", &holder);
    levels->spawnedLevels = {section};
    levels->currentLevel = 0;
    levels->currentLevelController = section;
  }
  // A waiting ally in the section: marker -> AI root -> fighter -> its "FreeAlly" volume.
  AIController& WaitingAlly(cb::Vec3 at) {
    AIController& ai = s.Fighter(AIType::Ally, at, false);
    ai.sceneObject().parent()->SetParent(marker);
    cb::SceneObject& volume = s.scene->CreateObject("FreeAllyVolume", &ai.sceneObject());
    volume.SetTag("FreeAlly");
    auto& box = volume.AddComponent<cb::BoxCollider>();
    box.isTrigger = true;
    box.size = {2, 2, 2};
    ai.allyFreeTrigger = &box;
    return ai;
  }
};

TEST(PlayerController, InBaseFromTheCurrentSectionsBarrier) {
  SectionScene t;
  PlayerController& p = t.s.PlayerWithController({0, 0, 9});
  t.s.Begin();
  EXPECT_FALSE(p.inBase);
  p.transform().SetPosition({0, 0, 10});
  t.s.Frames(1);
  EXPECT_TRUE(p.inBase) << "at the barrier counts as inside";
  // Without a current section the test is skipped, and the door contacts do nothing.
  t.levels->currentLevelController = nullptr;
  p.transform().SetPosition({0, 0, 0});
  t.s.Frames(1);
  EXPECT_TRUE(p.inBase);
  cb::SceneObject& door = t.s.scene->CreateObject("BaseDoor");
  door.SetTag("BaseDoorOpen");
  auto& doorVolume = door.AddComponent<cb::BoxCollider>();
  p.OnTriggerEnter(doorVolume);
  p.OnTriggerExit(doorVolume);
}

TEST(PlayerController, FreeAllyWakesOnlyAWaitingAllyOfTheCurrentSection) {
  SectionScene t;
  t.s.hub->allyShootDelay = 100;
  t.s.PlayerWithController({0, 0, 0});
  AIController& ally = t.WaitingAlly({0, 0, 4});
  AIController& elsewhere = t.s.Fighter(AIType::Ally, {4, 0, 4}, false);  // in no section
  cb::SceneObject& strayVolume = t.s.scene->CreateObject("FreeAllyVolume", &elsewhere.sceneObject());
  strayVolume.SetTag("FreeAlly");
  auto& strayBox = strayVolume.AddComponent<cb::BoxCollider>();
  strayBox.isTrigger = true;
  t.s.Begin();
  EXPECT_EQ(ally.sceneObject().name(), "AllyDeactivated");
  EXPECT_TRUE(ally.allyFreeTrigger->enabled());
  EXPECT_EQ(t.s.controller->SectionIndexOf(*ally.allyFreeTrigger->sceneObject().parent()), 0);
  EXPECT_EQ(t.s.controller->SectionIndexOf(strayVolume), -1);

  t.s.controller->OnTriggerEnter(strayBox);
  EXPECT_FALSE(elsewhere.character->active) << "not in the current section";

  // The player walks into the volume.
  t.s.player->transform().SetPosition({0, 0, 4});
  t.s.Frames(2);
  EXPECT_TRUE(ally.character->active);
  EXPECT_EQ(ally.sceneObject().name(), "Ally");
  t.s.Frames(2);
  EXPECT_EQ(ally.sceneObject().name(), "Ally") << "brought to life by its own per-frame work";
  EXPECT_TRUE(ally.weapon->activeSelf());
}

// The finish line counts only in the current section and only once: play has stopped after it.
TEST(PlayerController, WinTriggerEndsPlayOnceAndOnlyInTheCurrentSection) {
  SectionScene t;
  PlayerController& p = t.s.PlayerWithController({0, 0, 0});
  auto volumeUnder = [&](cb::SceneObject* top) -> cb::Collider& {
    cb::SceneObject* o = top;
    for (const char* name : {"Finish", "FinishHolder", "FinishLine"}) o = &t.s.scene->CreateObject(name, o);
    cb::SceneObject& volume = t.s.scene->CreateObject("WinTrigger", o);
    volume.SetTag("WinTrigger");
    return volume.AddComponent<cb::BoxCollider>();
  };
  cb::Collider& here = volumeUnder(&t.section->sceneObject());
  cb::SceneObject& otherSection = t.s.scene->CreateObject("OtherSection");
  LevelController& other = otherSection.AddComponent<LevelController>();
  other.allowedToLoadLevel = false;
  t.levels->spawnedLevels.push_back(&other);
  cb::Collider& there = volumeUnder(&otherSection);
  t.s.Begin();
  EXPECT_EQ(p.SectionIndexOf(here.sceneObject()), 0);
  EXPECT_EQ(p.SectionIndexOf(there.sceneObject()), 1);

  p.OnTriggerEnter(there);
  EXPECT_TRUE(t.s.hub->gameInProgress) << "another section's finish line";
  p.OnTriggerEnter(here);
  EXPECT_FALSE(t.s.hub->gameInProgress);
  t.s.hub->gameInProgress = true;  // as if a new level had started without leaving the volume
  t.levels->currentLevel = 1;
  p.OnTriggerEnter(here);
  EXPECT_TRUE(t.s.hub->gameInProgress) << "no longer the current section";
}

}  // namespace
}  // namespace cagebreak
