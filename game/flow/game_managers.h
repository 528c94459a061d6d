#pragma once
// The hub of the game: one GameManagers on the scene object named and tagged "GameManagers".
// Every other component holds a reference to it and reads, at the moment of use, its
// references to the other managers, its tuning table (every design number of the game, set in
// the scene), the current values that change during play (reset from the starting values and
// saved), and the two lists of fighters in play.
//
// Growing values come in threes: a starting value (tuning), a current value (state) and the
// percentages by which it grows. Percentages are in percent (10 means 10 %); speeds, delays,
// intervals and ranges are positive; all times are seconds of game time.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/anim/animation_controller.h"
#include "engine/core/component.h"
#include "engine/core/template_asset.h"
#include "engine/fx/particle_effect.h"
#include "engine/math/color.h"
#include "engine/math/vector.h"
#include "engine/mesh/material.h"
#include "engine/render/camera.h"
#include "engine/render/camera_shake.h"
#include "engine/render/virtual_camera.h"
#include "engine/ui/font_asset.h"
#include "engine/ui/image_asset.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"

namespace cb {
class Clock;
}

namespace cagebreak {

class AIController;
class AIManager;
class Character;
class CurrencyManager;
class LevelManager;
class NavBuilder;
class PlayerController;
class ShoulderGun;
class ShoulderGunSpawnPoint;
class SoundManager;
class UIFadeOut;
class UIManager;

using Template = cb::AssetRef<cb::TemplateAsset>;

// How a level ended, for EndLevel.
enum class EndLevelCondition : int32_t { Lose = 0, Win = 1 };
const cb::EnumInfo& EnumInfoOf(EndLevelCondition);
using MaterialAsset = cb::AssetRef<cb::Material>;

class GameManagers : public cb::Component {
  CB_COMPONENT(GameManagers, cb::Component)
 public:
  // Scene references and shared assets ----------------------------------------------------
  cb::Ref<NavBuilder> navBuilder;
  cb::Ref<UIManager> uiManager;
  cb::Ref<LevelManager> levelManager;
  cb::Ref<CurrencyManager> currencyManager;
  cb::Ref<SoundManager> soundManager;
  cb::Ref<AIManager> aiManager;
  cb::Ref<cb::UIText> levelAmountHUD;        // shows the current level index + 1
  MaterialAsset allyMaterial;
  MaterialAsset deactivatedAllyMaterial;  // a caged or waiting ally, not yet freed
  MaterialAsset enemyMaterial;
  MaterialAsset enemyMeleeMaterial;
  MaterialAsset bossMaterial;  // the boss's own look, whatever the section dresses its enemies in
  cb::AssetRef<cb::ImageAsset> plusIconDesaturated;  // shop "+" when the purchase is unaffordable
  cb::AssetRef<cb::ImageAsset> plusIcon;
  cb::Ref<cb::Camera> mainCamera;
  cb::Ref<cb::VirtualCamera> mainVirtualCamera;
  Template playerBulletTemplate;
  Template bossBulletTemplate;
  Template enemyBulletTemplate;
  Template enemyRocketLauncherBulletTemplate;
  // True while a level is being played: gates gang income, movement, AI and firing.
  bool gameInProgress = false;
  cb::Ref<PlayerController> player;
  float cameraLookAtSpeed = 0;
  Template shoulderGunTemplate;
  int32_t shoulderGunRocketShootProbability = 0;
  float bulletImpactPushBack = 0;
  float bossBulletImpactPushBack = 0;
  Template fireBullet;
  float minimumFireBulletShootingDamage = 0;
  float minimumRocketShootingDamage = 0;
  int32_t rocketShootingProbability = 0;

  // Player growth and level difficulty ---------------------------------------------------
  float playerSizeProgressionAmount = 0;
  float playerSizeProgressionAmountIncreasePercentage = 0;
  float playerSizeProgressionCurrentAmount = 0;  // added to the player's scale per health purchase
  float playerMaximumSize = 0;
  float enemyDamageIncreasePercentage = 0;  // per level won, as are the five below
  float enemyHealthIncreasePercentage = 0;
  float enemyMeleeDamageIncreasePercentage = 0;
  float enemyMeleeHealthIncreasePercentage = 0;
  float enemyRocketLauncherDamageIncreasePercentage = 0;
  float enemyRocketLauncherHealthIncreasePercentage = 0;
  cb::Color characterHealthBarForegroundColor;  // the player's and allies' bars
  cb::Color characterHealthBarBackgroundColor;
  cb::Color aiCharacterHealthBarForegroundColor;  // the enemies' bars
  cb::Color aiCharacterHealthBarBackgroundColor;

  // Upgrade economy (base shop) ----------------------------------------------------------
  float damageUpgradeStartingAmount = 0;
  float damageUpgradeCurrentAmount = 0;
  float damageUpgradeStartingCost = 0;
  float damageUpgradeCostIncreasePercentage = 0;
  float damageUpgradeIncreasePercentage = 0;
  float damageUpgradeCurrentCost = 0;
  float fireRateUpgradeStartingAmount = 0;  // seconds taken off the shoot delay
  float fireRateUpgradeCurrentAmount = 0;
  float fireRateUpgradeStartingCost = 0;
  float fireRateUpgradeCurrentCost = 0;
  float fireRateUpgradeCostIncreasePercentage = 0;
  float fireRateUpgradeIncreasePercentage = 0;
  float healthUpgradeStartingCost = 0;
  float healthUpgradeCurrentCost = 0;
  float healthUpgradeCurrentAmount = 0;  // maximum health added by the next purchase
  float healthUpgradeStartingAmount = 0;
  float healthUpgradeCostIncreasePercentage = 0;
  float healthUpgradeIncreasePercentage = 0;

  // Gang (gang shop and gang income) ------------------------------------------------------
  float gangUpgradeStartingAmount = 0;
  float gangUpgradeCurrentCost = 0;
  float gangUpgradeCurrentAmount = 0;
  float gangUpgradeStartingCost = 0;
  float gangUpgradeIncreasePercentage = 0;
  float gangUpgradeCostIncreasePercentage = 0;
  float coinsPerTimePerGangMember = 0;  // coins per member per income interval
  float currentGangMemberAmount = 0;    // whole members, kept in a float
  float coinGainTimeInterval = 0;       // seconds between two payouts
  float gangCoinGenerationTimer = 0;    // seconds gathered towards the next payout

  // Sound -----------------------------------------------------------------------------------
  int32_t randomPitchProbability = 0;
  float minimumSoundPitch = 0;
  float maximumSoundPitch = 0;
  // Volumes 0..1, passed with each sound played.
  float volumeOpenCage = 0;
  float volumePickUpCoin = 0;
  float volumePlayerShoot = 0;
  float volumeBossShoot = 0;
  float volumeEnemyShoot = 0;
  float volumeMeleeSwoosh = 0;
  float volumeRocketLauncherShoot = 0;
  float volumeRocketLauncherFly = 0;
  float volumeRocketLauncherExplode = 0;
  float volumeAllyShoot = 0;
  float volumeMeleeAttack = 0;
  float volumeFootstep = 0;
  float volumeBodyFall = 0;
  float volumeBodyHit = 0;
  float volumeDie = 0;
  float volumeEnemySpotsPlayer = 0;
  float volumeBossDie = 0;
  float volumeBossGateOpen = 0;

  // Effects, coins, texts, camera shake ------------------------------------------------------
  cb::Ref<cb::ParticleEffect> confetti;  // shown on a win
  float minimumHitSoundVelocity = 0;     // on a falling body's squared speed
  float coinMagnetSmoothDampSmoothTime = 0;
  float coinMagnetSmoothDampMaxSpeed = 0;
  cb::Vec3 coinStartVelocity;
  cb::Vec3 coinStartTorque;
  float minimumRandomVelocityX = 0;
  float maximumRandomVelocityX = 0;
  float maximumRandomVelocityY = 0;
  float minimumRandomVelocityY = 0;
  float maximumRandomVelocityZ = 0;
  float minimumRandomVelocityZ = 0;
  int32_t enemyCoinDropAmount = 0;
  int32_t bossCoinDropAmount = 0;
  Template coinParticleTemplate;
  cb::Ref<UIFadeOut> cameraBlood;                // the screen-blood overlay
  cb::Ref<cb::AnimationController> cameraBloodAnimator;
  // Fade rates (alpha per second) despite the names, and a delay in seconds.
  float cameraBloodFadeInTime = 0;
  float cameraBloodFadeOutTime = 0;
  float cameraBloodFadeOutDelay = 0;
  cb::AssetRef<cb::FontAsset> cageTextFont;  // the "+1" when an ally is freed
  float cageTextFadeInTime = 0;
  float cageTextFadeOutTime = 0;
  float cageTextFadeOutDelay = 0;
  cb::Color cageTextColor;
  cb::AssetRef<cb::FontAsset> damageTextFont;
  float damageTextFadeOutDelay = 0;
  float damageTextFadeInTime = 0;
  float damageTextFadeOutTime = 0;
  cb::Color damageTextNonCriticalColor;
  cb::Color damageTextCriticalColor;
  cb::Ref<cb::CameraImpulseSource> cameraImpulseSource;
  cb::Vec3 cameraShakeImpulseForce;
  cb::Vec3 deathForce;
  float backwardsDeathForce = 0;
  // Fade rate of a fighter's overhead display when it dies, is hidden or is shown again.
  float deathCharacterCanvasFadeOutTime = 0;

  // Player ----------------------------------------------------------------------------------
  int32_t playerAmmoStartingAmount = 0;
  int32_t playerRandomCriticalProbability = 0;
  float playerBulletSpeed = 0;
  float playerBulletRange = 0;
  float playerRocketExplosionRadius = 0;
  float playerRocketRange = 0;
  float playerRocketSpeed = 0;
  float playerRocketLookAtSpeed = 0;
  float playerRocketLookAtTime = 0;
  float playerShootDelay = 0;         // starting seconds between shots
  float playerMinimumShootDelay = 0;  // what fire-rate purchases can bring it down to
  float playerCurrentShootDelay = 0;
  float playerSpotAngle = 0;
  float playerSpotRadius = 0;
  float playerDeathDelay = 0;  // from the player's death to the lose sequence
  float playerHealth = 0;         // starting maximum health
  float playerCurrentHealth = 0;  // current maximum health; health bars are drawn against it
  float playerCriticalDamage = 0;
  float playerDamage = 0;
  float playerCurrentDamage = 0;
  float playerSpeed = 0;
  // The fighters in play. Each holds the object carrying the fighter's AIController.
  // allies: the active section's allies, recruited or waiting, and the prisoners in cages;
  // enemies: the living enemies of the shown section and the random-type fighters.
  std::vector<cb::Ref<cb::SceneObject>> allies;
  std::vector<cb::Ref<cb::SceneObject>> enemies;
  float aiDeathDelay = 0;  // from an AI fighter's death to the removal of its body

  // Enemy types, cage guardians, allies, boss: the "current" health and damage grow per level
  // won and are saved; the plain ones are their starting values.
  float enemyPeasantAttackDelay = 0;
  float enemyPeasantAttackDistance = 0;
  float enemyPeasantSpotAngle = 0;
  float enemyPeasantSpotRadius = 0;
  float enemyPeasantStopDistance = 0;
  float enemyPeasantSpeed = 0;
  float enemyPeasantFleeDistance = 0;
  float enemyPeasantBackwardsMultiplier = 0;
  float enemyPeasantHealth = 0;
  float enemyPeasantDamage = 0;
  cb::Vec3 enemyPeasantSize;
  float enemyPeasantCurrentDamage = 0;
  float enemyPeasantCurrentHealth = 0;

  float enemyBulletSpeed = 0;
  float enemyBulletRange = 0;
  float enemyShootDelay = 0;
  float enemySpotAngle = 0;
  float enemySpotRadius = 0;
  float enemyCirclePointStopDistance = 0;
  float enemyCirclePointsRadius = 0;
  float enemySpeed = 0;
  int32_t enemyCircleChangePositionProbability = 0;
  float enemyCircleRandomRange = 0;
  float enemyHealth = 0;
  float enemyDamage = 0;
  float enemyCurrentDamage = 0;
  float enemyCurrentHealth = 0;

  float enemyRocketLauncherBulletSpeed = 0;
  float enemyRocketLauncherBulletRange = 0;
  float enemyRocketLauncherShootDelay = 0;
  float enemyRocketLauncherSpotAngle = 0;
  float enemyRocketLauncherSpotRadius = 0;
  float enemyRocketLauncherCirclePointStopDistance = 0;
  float enemyRocketLauncherCirclePointsRadius = 0;
  float enemyRocketLauncherSpeed = 0;
  int32_t enemyRocketLauncherCircleChangePositionProbability = 0;
  float enemyRocketExplosionRadius = 0;
  float enemyRocketLookAtSpeed = 0;
  float enemyRocketLookAtTime = 0;
  float enemyRocketLauncherCircleRandomRange = 0;
  int32_t enemyRocketLauncherMaximumRandomPosition = 0;
  int32_t enemyRocketLauncherMinimumRandomPosition = 0;
  float enemyRocketLauncherStopDistance = 0;
  float enemyRocketLauncherWaitTime = 0;
  float enemyRocketLauncherHealth = 0;
  float enemyRocketLauncherDamage = 0;
  cb::Vec3 enemyRocketLauncherSize{1, 1, 1};
  float enemyRocketLauncherCurrentDamage = 0;
  float enemyRocketLauncherCurrentHealth = 0;

  float enemyMeleeAttackDelay = 0;
  float enemyMeleeAttackDistance = 0;
  float enemyMeleeSpotAngle = 0;
  float enemyMeleeSpotRadius = 0;
  int32_t enemyMeleeMaximumRandomPosition = 0;
  int32_t enemyMeleeMinimumRandomPosition = 0;
  float enemyMeleeStopDistance = 0;
  float enemyMeleeWaitTime = 0;
  float enemyMeleeCirclePointStopDistance = 0;
  float enemyMeleeCirclePointsRadius = 0;
  float enemyMeleeSpeed = 0;
  float enemyPatrolMeleeSpeed = 0;
  int32_t enemyMeleeCircleChangePositionProbability = 0;
  float enemyMeleeFleeDistance = 0;
  float enemyMeleeBackwardsMultiplier = 0;
  float enemyMeleeCircleRandomRange = 0;
  float enemyMeleeHealth = 0;
  float enemyMeleeDamage = 0;
  cb::Vec3 enemyMeleeSize;
  float enemyMeleeCurrentDamage = 0;
  float enemyMeleeCurrentHealth = 0;

  float cageGuardianBulletSpeed = 0;
  float cageGuardianBulletRange = 0;
  float cageGuardianShootDelay = 0;
  float cageGuardianSpotAngle = 0;
  float cageGuardianSpotRadius = 0;
  int32_t cageGuardianMaximumRandomPosition = 0;
  int32_t cageGuardianMinimumRandomPosition = 0;
  float cageGuardianStopDistance = 0;
  float cageGuardianWaitTime = 0;
  float cageGuardianHealth = 0;
  float cageGuardianDamage = 0;
  float cageGuardianSpeed = 0;

  float allyBulletSpeed = 0;
  float allyBulletRange = 0;
  float allyShootDelay = 0;
  float allySpotAngle = 0;
  float allySpotRadius = 0;
  float allyHealth = 0;
  float allyDamage = 0;
  float allySpeed = 0;
  float allyFollowPointMoveTowardSpeed = 0;
  float allyNavMeshCheckMaxDistance = 0;

  float bossBulletSpeed = 0;
  float bossBulletRange = 0;
  float bossShootDelay = 0;
  float bossSpotAngle = 0;
  float bossSpotRadius = 0;
  float bossFleeDistance = 0;
  float bossBackwardsMultiplier = 0;
  float bossHealth = 0;
  float bossDamage = 0;
  float bossCurrentDamage = 0;  // set by a boss marker's parameters when a boss is placed
  float bossCurrentHealth = 0;
  float bossSpeed = 0;
  cb::Vec3 bossSize;
  cb::Ref<UIFadeOut> bossHealthFadeOut;
  cb::Ref<cb::UIImage> bossHealthBar;

  // Level end: declared for scene tuning; the win and lose sequences take their waits as
  // arguments instead.
  float winDelay = 0;
  float loseDelay = 0;

  // Lifecycle ---------------------------------------------------------------------------------
  void Created() override;  // initialises analytics, before any component starts
  void Start() override;    // loads the save, or resets to the starting values
  void Update() override;   // gang income and the time-scale keys
  void OnApplicationQuit() override;  // saves

  // Either loads the saved progress (loadGame and a save exists) or, with reset, puts every
  // current value back to its starting value; otherwise only heals the player to full. Always
  // refreshes the stat texts. spawnEnemiesOverride is accepted for the callers and not used.
  void UpdateShopAndPlayerValues(bool reset, bool loadGame, bool spawnEnemiesOverride);

  // Coins one gang payout pays: members x coins each, cut toward zero.
  int32_t GangPayout() const;

  // The Character beside the player's controller; nullptr while there is no player.
  Character* PlayerCharacter() const;

  // Squared distance between two points.
  static float Distance(cb::Vec3 a, cb::Vec3 b);
  // Squared distance between two objects' positions; -1 when either is missing.
  static float Distance(const cb::SceneObject* a, const cb::SceneObject* b);
  // The entry closest to this hub's own position (not the caller's: where the hub stands is
  // scene setup). Destroyed entries, and `currenTarget` in the second form, are skipped; on
  // equal distances the earlier entry wins. None for an empty list.
  cb::Ref<cb::SceneObject> GetClosestEnemy(const std::vector<cb::Ref<cb::SceneObject>>& targets) const;
  cb::Ref<cb::SceneObject> GetClosestEnemy(const std::vector<cb::Ref<cb::SceneObject>>& targets,
                                           const cb::SceneObject* currenTarget) const;

  // Combat operations (game/combat/firing_loops.h). The two loops are routines that the
  // fighter's controller starts on itself.
  cb::SceneObject* InstantiateObjectAndLookAtTarget(const Template& projectile,
                                                    const cb::SceneObject* position,
                                                    const cb::SceneObject* target);
  cb::Routine ShootObject(cb::Ref<Character> character, float delay, std::string name);
  cb::Routine MeleeAttackObject(cb::Ref<Character> character, float delay, float distance);

  // Level start and end (game/flow/level_start_and_end.cpp).
  // Puts the player into play: (true, false) the first entry from the start screen, (true,
  // true) the next level after a win, (false, true) the same level again after a loss.
  void StartLevel(bool won, bool progressThroughLevel);
  // Clears gameInProgress, then starts the win or the lose sequence after `delay` seconds.
  void EndLevel(EndLevelCondition condition, float delay);
  // Victory poses and confetti at once, the win screen after t seconds.
  cb::Routine WinRoutine(float t);
  // The lose screen after t seconds (t = 0: the next frame).
  cb::Routine LoseRoutine(float t);
  // The player's health back to its current maximum, the bar full.
  void HealPlayer();

  // Follow-point reservation (game/ai/follow_points.cpp). A point's name is its state:
  // "AllyFollowPoint" free, "Taken" reserved. Freeing a missing point changes nothing, not
  // even the controller's reference.
  void FollowPointNotTaken(const cb::Ref<cb::SceneObject>& point, AIController* controller);
  cb::Ref<cb::SceneObject> FollowPointTaken(const cb::Ref<cb::SceneObject>& point, AIController* controller);

  // Shoulder guns (game/combat/game_managers_shoulder_guns.cpp). Mounts a gun on the first
  // free mount point of the player, in list order; nothing when every mount holds one.
  void SpawnPlayerShoulderGun();
  // A gun cloned onto `mount` (the template's own placement kept), linked to the player's
  // character and held by the mount; nullptr after a warning when the template is unusable.
  ShoulderGun* MountShoulderGun(ShoulderGunSpawnPoint& mount);
  // One fire-rate purchase for the guns, for a player whose own delay is at its limit and who
  // can pay the fire-rate price: mounts the first gun for free, or lowers the delay of the
  // first gun not yet at the minimum (charging the price and growing step and price), and a
  // gun that reaches the minimum brings the next one. False when nothing changed (no mount
  // points, or every mounted gun at the minimum).
  bool UpgradeShoulderGuns();
  int MountedShoulderGunCount() const;
  // Takes every mounted gun off: deactivated, destroyed, its mount empty.
  void DestroyShoulderGuns();

  // Save data (game/flow/save_data.cpp; the keys in save_data.h). SaveGame writes the progress
  // into the preference store's memory, only while a section is in play; the app writes the
  // store to disk right after the quit callbacks. LoadGame is true when a save was there and
  // is loaded, with the gang income of the time since the save paid.
  void SaveGame();
  bool LoadGame(bool setOverrideEnemyLoadKey);
  void SaveCharacter();                 // the spawn state of the fighters in the lists
  void RemoveAllSpawnPreferenceKeys();  // every spawn-state key of any earlier save
  void SaveShoulderGuns();
  void LoadShoulderGuns();

  // Where a reset puts the player: its spot in the first section's base.
  static constexpr cb::Vec3 kPlayerStartPosition{2.18f, 0.51f, -5.5f};

 private:
  void RevivePlayerCharacter(Character& character);
  void ReviveAlliesStoppedByWin();
  // The allies WinRoutine stood still for the victory pose. They are brought back into combat
  // when the next level starts, as the player is: nothing else would ever make them active
  // again, and a freed prisoner would stand frozen behind the player for the rest of the chapter.
  std::vector<cb::Ref<Character>> alliesStoppedByWin_;

  void ResetCurrentValues();
  void PayOfflineIncome(const std::string& stamp, const cb::Clock& clock, CurrencyManager& currency);
  void AccrueGangIncome();
  void ReadTimeScaleKeys();
  void PayCoins(int32_t coins);
  void ZeroCoinCount();
  void SetPlayerHealth(float health);
  void RefreshPlayerHealthBar();
  void UpdateStatTexts();
};

}  // namespace cagebreak
