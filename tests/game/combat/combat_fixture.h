#pragma once
// A small combat scene built in code on the real engine: the hub on its "GameManagers"
// object, a sound manager with the shipped clips and sound template, the shipped projectile
// templates, and fighters cloned from the shipped fighter with a capsule, a rigid body, a
// Character and a field of view. Headless: silent sound output, fixed frame time and seed.
//
// The fighters' controllers (AIController, PlayerController) and their animation feed
// (SumoAnimController) are there for the character's links only and stay switched off:
// combat is tested on its own, with nothing else moving, aiming or animating the fighters.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/app/register_engine.h"
#include "engine/audio/audio_system.h"
#include "engine/core/scene.h"
#include "engine/core/template_asset.h"
#include "engine/nav/nav_agent.h"
#include "engine/physics/physics_settings.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/primitive_colliders.h"
#include "engine/ui/ui_group.h"
#include "game/ai/ai_controller.h"
#include "game/ai/ai_type.h"
#include "game/audio/ragdoll_fall_sound_player.h"
#include "game/audio/sound_manager.h"
#include "game/combat/character.h"
#include "game/combat/field_of_view.h"
#include "game/flow/game_managers.h"
#include "game/player/player_controller.h"
#include "game/player/sumo_anim_controller.h"
#include "game/register.h"
#include "game/ui/ui_fade_out.h"

namespace cagebreak::testing {

inline constexpr float kFrame = 1.0f / 64.0f;  // exact in binary, so sums of frames are exact
inline constexpr int kEnemyLayer = 10;

struct CombatScene {
  cb::TypeRegistry types;
  cb::AssetLibrary assets{"assets"};
  std::unique_ptr<cb::Scene> scene;
  GameManagers* hub = nullptr;
  SoundManager* sounds = nullptr;
  Character* player = nullptr;

  explicit CombatScene(uint64_t seed = 7) {
    cb::RegisterEngineTypes(types);
    RegisterGameTypes(types);
    cb::RegisterEngineAssets(assets, types);
    scene = std::make_unique<cb::Scene>(cb::Scene::Options{seed, false, &assets});
    scene->time().SetFixedDeltaTime(kFrame);
    scene->Service<cb::AudioSystem>().UseSilentOutput();

    cb::SceneObject& h = scene->CreateObject("GameManagers");
    h.SetTag("GameManagers");
    hub = &h.AddComponent<GameManagers>();
    Tune(*hub);

    cb::SceneObject& s = scene->CreateObject("SoundManager");
    sounds = &s.AddComponent<SoundManager>();
    sounds->gameManagers = hub;
    LoadClips(*sounds);
    sounds->audioSourceTemplate = Template("templates/audio/sound_source.json");
    hub->soundManager = sounds;

    cb::SceneObject& shake = scene->CreateObject("CameraShake");
    hub->cameraImpulseSource = &shake.AddComponent<cb::CameraImpulseSource>();
  }

  cb::AssetRef<cb::TemplateAsset> Template(const std::string& path) {
    return assets.Load<cb::TemplateAsset>(path);
  }

  // Values chosen so that hand-computed expectations stay simple.
  void Tune(GameManagers& gm) {
    gm.gameInProgress = true;
    gm.playerBulletTemplate = Template("templates/combat/player_bullet.json");
    gm.fireBullet = Template("templates/combat/fire_bullet.json");
    gm.enemyBulletTemplate = Template("templates/combat/enemy_bullet.json");
    gm.bossBulletTemplate = Template("templates/combat/boss_bullet.json");
    gm.enemyRocketLauncherBulletTemplate = Template("templates/combat/rocket.json");
    gm.coinParticleTemplate = Template("templates/combat/coin.json");
    // Start-up resets every current value to its starting value: both are set.
    gm.playerDamage = gm.playerCurrentDamage = 10;
    gm.enemyDamage = gm.enemyCurrentDamage = 6;
    gm.enemyHealth = gm.enemyCurrentHealth = 20;
    gm.bossDamage = gm.bossCurrentDamage = 9;
    gm.bossHealth = gm.bossCurrentHealth = 100;
    gm.enemyMeleeDamage = gm.enemyMeleeCurrentDamage = 7;
    gm.enemyMeleeHealth = gm.enemyMeleeCurrentHealth = 20;
    gm.enemyPeasantDamage = gm.enemyPeasantCurrentDamage = 3;
    gm.enemyPeasantHealth = gm.enemyPeasantCurrentHealth = 20;
    gm.enemyRocketLauncherDamage = gm.enemyRocketLauncherCurrentDamage = 12;
    gm.enemyRocketLauncherHealth = gm.enemyRocketLauncherCurrentHealth = 20;
    gm.playerHealth = gm.playerCurrentHealth = 50;
    gm.minimumFireBulletShootingDamage = 1000;
    gm.minimumRocketShootingDamage = 1000;
    gm.rocketShootingProbability = 0;
    gm.playerRandomCriticalProbability = 1000000;  // practically never critical
    gm.playerCriticalDamage = 5;
    gm.playerBulletSpeed = 20;
    gm.playerBulletRange = 2;
    gm.playerRocketSpeed = 10;
    gm.playerRocketRange = 3;
    gm.enemyBulletSpeed = 20;
    gm.enemyBulletRange = 2;
    gm.enemyRocketLauncherBulletSpeed = 10;
    gm.enemyRocketLauncherBulletRange = 3;
    gm.enemyRocketExplosionRadius = 2;
    gm.allyDamage = 4;
    gm.allyHealth = 30;
    gm.aiDeathDelay = 1;
    gm.playerDeathDelay = 1;
    gm.enemyCoinDropAmount = 3;
    gm.bossCoinDropAmount = 5;
    gm.randomPitchProbability = 1000000;  // practically never a random pitch
    gm.minimumSoundPitch = 0.8f;
    gm.maximumSoundPitch = 1.2f;
    gm.volumeDie = 0.5f;
    gm.deathCharacterCanvasFadeOutTime = 4;
    gm.damageTextNonCriticalColor = {1, 1, 1, 1};
    gm.damageTextCriticalColor = {1, 0, 0, 1};
  }

  void LoadClips(SoundManager& m) {
    auto clip = [&](const char* file) { return assets.Load<cb::SoundClip>(std::string("sounds/") + file); };
    m.openCage = clip("open_cage.wav");
    m.pickUpCoin = clip("pick_up_coin.wav");
    m.playerShoot = clip("player_shoot.wav");
    m.bossShoot = clip("boss_shoot.wav");
    m.enemyShoot = clip("enemy_shoot.wav");
    m.allyShoot = clip("ally_shoot.wav");
    m.meleeAttack = clip("melee_attack.wav");
    m.meleeSwoosh = clip("melee_swoosh.wav");
    m.rocketLauncherShoot = clip("rocket_launcher_shoot.wav");
    m.rocketLauncherFly = clip("rocket_launcher_fly.wav");
    m.rocketLauncherExplode = clip("rocket_launcher_explode.wav");
    m.footstep1 = clip("footstep1.wav");
    m.footstep2 = clip("footstep2.wav");
    m.bodyFall = clip("body_fall.wav");
    m.bodyHit = clip("body_hit.wav");
    m.die = clip("die.wav");
    m.enemySpotsPlayer = clip("enemy_spots_player.wav");
    m.bossDie = clip("boss_die.wav");
    m.bossGateOpen = clip("boss_gate_open.wav");
  }

  // The shipped fighter's model with what combat needs on its object. A player stands on
  // its own at layer 8; an AI fighter sits under an AI root tagged "AI", as the level code
  // places it, named after its kind.
  Character& MakeFighter(const std::string& name, cb::Vec3 at, bool isPlayer, int layer,
                         cb::SceneObject* parent) {
    cb::SceneObject& f = scene->Instantiate(*Template("templates/fighter.json"), at,
                                            cb::Quat::Identity(), parent);
    f.SetName(name);
    f.SetTag(isPlayer ? "Player" : "AI");
    f.SetLayer(layer);
    auto& capsule = f.AddComponent<cb::CapsuleCollider>();
    capsule.radius = 0.5f;
    capsule.height = 2;
    capsule.center = {0, 1, 0};
    auto& body = f.AddComponent<cb::RigidBody>();
    body.useGravity = false;
    body.freezeRotationX = body.freezeRotationY = body.freezeRotationZ = true;
    auto& view = f.AddComponent<FieldOfView>();
    view.viewRadius = 30;
    view.viewAngle = 90;
    view.targetMask = cb::LayerMask::Of(kEnemyLayer);
    view.obstacleMask = cb::LayerMask::Of(9);
    auto& c = f.AddComponent<Character>();
    c.gameManagers = hub;
    auto& feed = f.AddComponent<SumoAnimController>();
    feed.animator = f.GetComponent<cb::AnimationController>();
    feed.SetEnabled(false);
    c.sumoAnimController = &feed;
    c.mainCollider = &capsule;
    c.mainBody = &body;
    c.fieldOfView = &view;
    c.active = true;
    for (cb::BodyRenderer* r : f.GetComponentsInChildren<cb::BodyRenderer>()) c.meshRenderers.emplace_back(r);
    if (cb::SceneObject* blood = f.FindChild("BloodParticle"))
      c.bloodParticle = blood->GetComponent<cb::ParticleEffect>();
    if (cb::SceneObject* death = f.FindChild("DeathParticle"))
      c.deathParticle = death->GetComponent<cb::ParticleEffect>();
    // The shipped overhead canvas: health bar, ally count and damage pop-up.
    cb::SceneObject& canvas = scene->Instantiate(*Template("templates/combat/overhead_canvas.json"), &f);
    c.characterCanvas = canvas.GetComponent<UIFadeOut>();
    cb::SceneObject& bar = *canvas.FindChild("HealthBar");
    c.characterHealthBarFadeOut = bar.GetComponent<UIFadeOut>();
    c.characterHealthBar = bar.FindChild("Fill")->GetComponent<cb::UIImage>();
    c.characterHealthBarBackground = bar.FindChild("Background")->GetComponent<cb::UIImage>();
    cb::SceneObject& badge = *canvas.FindChild("AllyAmount");
    c.playerAllyAmountFadeOut = badge.GetComponent<UIFadeOut>();
    c.playerAllyAmount = badge.GetComponent<cb::UIText>();
    cb::SceneObject& popUp = *canvas.FindChild("PopUp");
    c.popUpFadeOut = popUp.GetComponent<UIFadeOut>();
    c.popUpTextAnimator = popUp.GetComponent<cb::AnimationController>();
    c.popUpText = popUp.FindChild("Text")->GetComponent<cb::UIText>();
    c.bulletSpawnPosition = &scene->CreateObject("Muzzle", &f);
    c.bulletSpawnPosition->transform().SetLocalPosition({0, 1.5f, 0.6f});
    auto& fall = f.AddComponent<RagdollFallSoundPlayer>();
    fall.character = &c;
    fall.mainCollider = &capsule;
    fall.mainBody = &body;
    c.ragdollFallSoundPlayer = &fall;
    return c;
  }

  // The player's fighter, not yet linked to a player controller.
  Character& PlayerFighter(cb::Vec3 at) {
    playerStart = at;
    player = &MakeFighter("Player", at, true, 8, nullptr);
    player->health = hub->playerCurrentHealth;
    return *player;
  }

  Character& Player(cb::Vec3 at = {0, 0, 0}) {
    Character& c = PlayerFighter(at);
    auto& controller = c.sceneObject().AddComponent<PlayerController>();
    controller.SetEnabled(false);
    controller.character = &c;
    c.playerController = &controller;
    hub->player = &controller;
    return c;
  }

  // An AI fighter of `type`, named after its kind, listed in `allies` or `enemies`.
  Character& AI(AIType type, cb::Vec3 at, const std::string& name) {
    cb::SceneObject& root = scene->CreateObject("AIRoot " + name);
    root.SetTag("AI");
    root.transform().SetPosition(at);
    Character& c = MakeFighter(name, at, false, type == AIType::Ally ? 12 : kEnemyLayer, &root);
    auto& ai = c.sceneObject().AddComponent<AIController>();
    ai.SetEnabled(false);
    ai.aiType = type;
    c.aiController = &ai;
    c.health = type == AIType::Ally ? hub->allyHealth
             : type == AIType::Boss ? hub->bossCurrentHealth
                                    : hub->enemyCurrentHealth;
    (type == AIType::Ally ? hub->allies : hub->enemies).emplace_back(&c.sceneObject());
    return c;
  }

  // A projectile cloned from a template and named after its shooter, as a shot makes it.
  cb::SceneObject& Projectile(const std::string& templatePath, const std::string& shooter,
                              cb::Vec3 at = {0, 50, 0}) {
    cb::SceneObject& p = scene->Instantiate(*Template(templatePath), at, cb::Quat::Identity());
    p.child(0)->SetName(shooter);
    return p;
  }

  cb::SceneObject& Wall(cb::Vec3 at, cb::Vec3 size) {
    cb::SceneObject& w = scene->CreateObject("Wall");
    w.SetLayer(9);
    w.transform().SetPosition(at);
    w.AddComponent<cb::BoxCollider>().size = size;
    return w;
  }

  // The first frame: everything starts. The hub's start-up reset puts the player at the
  // base's spot; the test's layout puts it back.
  void Begin() {
    Frames(1);
    if (player) player->transform().SetPosition(playerStart);
    scene->Service<cb::PhysicsWorld>().SyncTransforms();
  }
  cb::Vec3 playerStart;

  void Frames(int n) {
    for (int i = 0; i < n; ++i) scene->RunFrame(kFrame);
  }
  const std::deque<cb::PlaybackRecord>& played() { return scene->Service<cb::AudioSystem>().playbackLog(); }
  int PlayedCount(const std::string& clipPath) {
    int n = 0;
    for (const auto& r : played()) n += r.clipPath == clipPath;
    return n;
  }
};

}  // namespace cagebreak::testing
