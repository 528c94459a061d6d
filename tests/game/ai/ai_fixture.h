#pragma once
// The combat scene (tests/game/combat/combat_fixture.h) with what the AI and the player
// controller need on top: a walkable floor with a navigation mesh built from it, fighters
// carrying a real AIController and navigation agent, and a player carrying the real
// PlayerController with a camera and a joystick whose direction the test sets.
#include "engine/mesh/renderer.h"
#include "engine/nav/navigation_system.h"
#include "game/ai/ai_controller.h"
#include "game/levels/nav_builder.h"
#include "game/player/controller_manager.h"
#include "game/player/player_controller.h"
#include "tests/game/combat/combat_fixture.h"

namespace cagebreak::testing {

inline constexpr int kPlayerLayer = 8;
inline constexpr int kAllyLayer = 12;

struct AIScene : CombatScene {
  NavBuilder* nav = nullptr;
  PlayerController* controller = nullptr;
  ControllerManager* joystick = nullptr;
  cb::Camera* camera = nullptr;

  AIScene() {
    // A 60 x 60 floor around the origin.
    cb::SceneObject& floor = scene->CreateObject("Floor");
    floor.transform().SetLocalScale({60, 1, 60});
    floor.AddComponent<cb::MeshRenderer>().mesh = assets.Load<cb::Mesh>("builtin:plane");
    cb::SceneObject& navObject = scene->CreateObject("Navigation");
    nav = &navObject.AddComponent<NavBuilder>();
    nav->BuildMask = cb::LayerMask::Of(0);
    nav->Build();

    GameManagers& gm = *hub;
    gm.cameraLookAtSpeed = 10;
    gm.allySpeed = 3;
    gm.enemySpeed = 3;
    gm.cageGuardianSpeed = 3;
    gm.enemyMeleeSpeed = 3;
    gm.enemyPatrolMeleeSpeed = 2;
    gm.enemyPeasantSpeed = 3;
    gm.enemyRocketLauncherSpeed = 2.5f;
    gm.bossSpeed = 1.5f;
    gm.allySpotRadius = 11;
    gm.enemySpotRadius = 12;
    gm.cageGuardianSpotRadius = 13;
    gm.enemyMeleeSpotRadius = 14;
    gm.enemyPeasantSpotRadius = 15;
    gm.enemyRocketLauncherSpotRadius = 16;
    gm.bossSpotRadius = 17;
    gm.enemyMeleeSize = {1.2f, 1.2f, 1.2f};
    gm.enemyPeasantSize = {0.9f, 0.9f, 0.9f};
    gm.enemyRocketLauncherSize = {1.1f, 1.1f, 1.1f};
    gm.bossSize = {2, 2, 2};
    gm.cageGuardianHealth = 40;
    gm.allyFollowPointMoveTowardSpeed = 0.1f;
    gm.allyNavMeshCheckMaxDistance = 1;
    gm.allyShootDelay = gm.enemyShootDelay = gm.bossShootDelay = gm.enemyRocketLauncherShootDelay = 0.5f;
    gm.enemyMeleeAttackDelay = gm.enemyPeasantAttackDelay = 0.5f;
    gm.enemySpotAngle = gm.cageGuardianSpotAngle = gm.enemyMeleeSpotAngle = 120;
    gm.allyMaterial = assets.Load<cb::Material>("materials/fighter_ally.json");
    gm.deactivatedAllyMaterial = assets.Load<cb::Material>("materials/fighter_player.json");
    gm.enemyMaterial = assets.Load<cb::Material>("materials/fighter_enemy.json");
    gm.enemyMeleeMaterial = assets.Load<cb::Material>("materials/fighter_enemy_melee.json");
    gm.bossMaterial = assets.Load<cb::Material>("materials/fighter_boss.json");
  }

  // A fighter as a section places it: under an AI root tagged "AI", with the controller, the
  // agent and the three weapon objects on the fighter's own object.
  AIController& Fighter(AIType type, cb::Vec3 at, bool active = true) {
    cb::SceneObject& root = scene->CreateObject("AIRoot");
    root.SetTag("AI");
    root.transform().SetPosition(at);
    Character& c = MakeFighter("Fighter", at, false, type == AIType::Ally ? kAllyLayer : kEnemyLayer, &root);
    c.active = active;
    c.fieldOfView->targetMask = cb::LayerMask::Of(kPlayerLayer);
    cb::SceneObject& f = c.sceneObject();
    auto& agent = f.AddComponent<cb::NavAgent>();
    auto& ai = f.AddComponent<AIController>();
    ai.aiType = type;
    ai.character = &c;
    ai.navigationAgent = &agent;
    ai.weapon = &scene->CreateObject("Gun", &f);
    ai.meleeWeapon = &scene->CreateObject("Club", &f);
    ai.rocketLauncher = &scene->CreateObject("RocketLauncher", &f);
    c.aiController = &ai;
    return ai;
  }

  // The player with its controller, a camera behind it looking down at 45 degrees along +z,
  // and a joystick whose own per-frame work is off: the test writes its direction.
  PlayerController& PlayerWithController(cb::Vec3 at = {0, 0, 0}) {
    Character& c = PlayerFighter(at);
    c.fieldOfView->targetMask = cb::LayerMask::Of(kEnemyLayer) | cb::LayerMask::Of(kAllyLayer);
    cb::SceneObject& cameraObject = scene->CreateObject("Camera");
    cameraObject.transform().SetEulerAngles({45, 0, 0});
    camera = &cameraObject.AddComponent<cb::Camera>();
    cb::SceneObject& stick = scene->CreateObject("Joystick");
    joystick = &stick.AddComponent<ControllerManager>();
    joystick->SetEnabled(false);
    controller = &c.sceneObject().AddComponent<PlayerController>();
    c.playerController = controller;
    hub->player = controller;
    controller->gameManagers = hub;
    controller->character = &c;
    controller->playerCamera = camera;
    controller->controllerManager = joystick;
    controller->activeController = true;
    controller->accelerateSpeed = 2;
    hub->playerSpeed = 4;
    return *controller;
  }

  bool OnMesh(cb::Vec3 p, float within = 0.2f) {
    return scene->Service<cb::NavigationSystem>().SamplePosition(p, within, -1);
  }
};

}  // namespace cagebreak::testing
