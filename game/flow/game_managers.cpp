#include "game/flow/game_managers.h"

#include <limits>

#include "engine/core/scene.h"
#include "engine/input/input.h"
#include "engine/math/number_text.h"
#include "game/ai/ai_manager.h"
#include "game/audio/sound_manager.h"
#include "game/authoring_warning.h"
#include "game/combat/character.h"
#include "game/combat/currency_manager.h"
#include "game/flow/analytics.h"
#include "game/levels/level_manager.h"
#include "game/levels/nav_builder.h"
#include "game/player/player_controller.h"
#include "game/ui/ui_manager.h"
#include "game/ui/ui_fade_out.h"

namespace cagebreak {

void GameManagers::Describe(cb::TypeBuilder<GameManagers>& t) {
  t.Field("navBuilder", &GameManagers::navBuilder);
  t.Field("uiManager", &GameManagers::uiManager);
  t.Field("levelManager", &GameManagers::levelManager);
  t.Field("currencyManager", &GameManagers::currencyManager);
  t.Field("soundManager", &GameManagers::soundManager);
  t.Field("aiManager", &GameManagers::aiManager);
  t.Field("levelAmountHUD", &GameManagers::levelAmountHUD);
  t.Field("allyMaterial", &GameManagers::allyMaterial);
  t.Field("deactivatedAllyMaterial", &GameManagers::deactivatedAllyMaterial);
  t.Field("enemyMaterial", &GameManagers::enemyMaterial);
  t.Field("enemyMeleeMaterial", &GameManagers::enemyMeleeMaterial);
  t.Field("bossMaterial", &GameManagers::bossMaterial);
  t.Field("plusIconDesaturated", &GameManagers::plusIconDesaturated);
  t.Field("plusIcon", &GameManagers::plusIcon);
  t.Field("mainCamera", &GameManagers::mainCamera);
  t.Field("mainVirtualCamera", &GameManagers::mainVirtualCamera);
  t.Field("playerBulletTemplate", &GameManagers::playerBulletTemplate);
  t.Field("bossBulletTemplate", &GameManagers::bossBulletTemplate);
  t.Field("enemyBulletTemplate", &GameManagers::enemyBulletTemplate);
  t.Field("enemyRocketLauncherBulletTemplate", &GameManagers::enemyRocketLauncherBulletTemplate);
  t.Field("gameInProgress", &GameManagers::gameInProgress);
  t.Field("player", &GameManagers::player);
  t.Field("cameraLookAtSpeed", &GameManagers::cameraLookAtSpeed);
  t.Field("shoulderGunTemplate", &GameManagers::shoulderGunTemplate);
  t.Field("shoulderGunRocketShootProbability", &GameManagers::shoulderGunRocketShootProbability);
  t.Field("bulletImpactPushBack", &GameManagers::bulletImpactPushBack);
  t.Field("bossBulletImpactPushBack", &GameManagers::bossBulletImpactPushBack);
  t.Field("fireBullet", &GameManagers::fireBullet);
  t.Field("minimumFireBulletShootingDamage", &GameManagers::minimumFireBulletShootingDamage);
  t.Field("minimumRocketShootingDamage", &GameManagers::minimumRocketShootingDamage);
  t.Field("rocketShootingProbability", &GameManagers::rocketShootingProbability);
  t.Field("playerSizeProgressionAmount", &GameManagers::playerSizeProgressionAmount);
  t.Field("playerSizeProgressionAmountIncreasePercentage", &GameManagers::playerSizeProgressionAmountIncreasePercentage);
  t.Field("playerSizeProgressionCurrentAmount", &GameManagers::playerSizeProgressionCurrentAmount);
  t.Field("playerMaximumSize", &GameManagers::playerMaximumSize);
  t.Field("enemyDamageIncreasePercentage", &GameManagers::enemyDamageIncreasePercentage);
  t.Field("enemyHealthIncreasePercentage", &GameManagers::enemyHealthIncreasePercentage);
  t.Field("enemyMeleeDamageIncreasePercentage", &GameManagers::enemyMeleeDamageIncreasePercentage);
  t.Field("enemyMeleeHealthIncreasePercentage", &GameManagers::enemyMeleeHealthIncreasePercentage);
  t.Field("enemyRocketLauncherDamageIncreasePercentage", &GameManagers::enemyRocketLauncherDamageIncreasePercentage);
  t.Field("enemyRocketLauncherHealthIncreasePercentage", &GameManagers::enemyRocketLauncherHealthIncreasePercentage);
  t.Field("characterHealthBarForegroundColor", &GameManagers::characterHealthBarForegroundColor);
  t.Field("characterHealthBarBackgroundColor", &GameManagers::characterHealthBarBackgroundColor);
  t.Field("aiCharacterHealthBarForegroundColor", &GameManagers::aiCharacterHealthBarForegroundColor);
  t.Field("aiCharacterHealthBarBackgroundColor", &GameManagers::aiCharacterHealthBarBackgroundColor);
  t.Field("damageUpgradeStartingAmount", &GameManagers::damageUpgradeStartingAmount);
  t.Field("damageUpgradeCurrentAmount", &GameManagers::damageUpgradeCurrentAmount);
  t.Field("damageUpgradeStartingCost", &GameManagers::damageUpgradeStartingCost);
  t.Field("damageUpgradeCostIncreasePercentage", &GameManagers::damageUpgradeCostIncreasePercentage);
  t.Field("damageUpgradeIncreasePercentage", &GameManagers::damageUpgradeIncreasePercentage);
  t.Field("damageUpgradeCurrentCost", &GameManagers::damageUpgradeCurrentCost);
  t.Field("fireRateUpgradeStartingAmount", &GameManagers::fireRateUpgradeStartingAmount);
  t.Field("fireRateUpgradeCurrentAmount", &GameManagers::fireRateUpgradeCurrentAmount);
  t.Field("fireRateUpgradeStartingCost", &GameManagers::fireRateUpgradeStartingCost);
  t.Field("fireRateUpgradeCurrentCost", &GameManagers::fireRateUpgradeCurrentCost);
  t.Field("fireRateUpgradeCostIncreasePercentage", &GameManagers::fireRateUpgradeCostIncreasePercentage);
  t.Field("fireRateUpgradeIncreasePercentage", &GameManagers::fireRateUpgradeIncreasePercentage);
  t.Field("healthUpgradeStartingCost", &GameManagers::healthUpgradeStartingCost);
  t.Field("healthUpgradeCurrentCost", &GameManagers::healthUpgradeCurrentCost);
  t.Field("healthUpgradeCurrentAmount", &GameManagers::healthUpgradeCurrentAmount);
  t.Field("healthUpgradeStartingAmount", &GameManagers::healthUpgradeStartingAmount);
  t.Field("healthUpgradeCostIncreasePercentage", &GameManagers::healthUpgradeCostIncreasePercentage);
  t.Field("healthUpgradeIncreasePercentage", &GameManagers::healthUpgradeIncreasePercentage);
  t.Field("gangUpgradeStartingAmount", &GameManagers::gangUpgradeStartingAmount);
  t.Field("gangUpgradeCurrentCost", &GameManagers::gangUpgradeCurrentCost);
  t.Field("gangUpgradeCurrentAmount", &GameManagers::gangUpgradeCurrentAmount);
  t.Field("gangUpgradeStartingCost", &GameManagers::gangUpgradeStartingCost);
  t.Field("gangUpgradeIncreasePercentage", &GameManagers::gangUpgradeIncreasePercentage);
  t.Field("gangUpgradeCostIncreasePercentage", &GameManagers::gangUpgradeCostIncreasePercentage);
  t.Field("coinsPerTimePerGangMember", &GameManagers::coinsPerTimePerGangMember);
  t.Field("currentGangMemberAmount", &GameManagers::currentGangMemberAmount);
  t.Field("coinGainTimeInterval", &GameManagers::coinGainTimeInterval);
  t.Field("gangCoinGenerationTimer", &GameManagers::gangCoinGenerationTimer);
  t.Field("randomPitchProbability", &GameManagers::randomPitchProbability);
  t.Field("minimumSoundPitch", &GameManagers::minimumSoundPitch);
  t.Field("maximumSoundPitch", &GameManagers::maximumSoundPitch);
  t.Field("volumeOpenCage", &GameManagers::volumeOpenCage);
  t.Field("volumePickUpCoin", &GameManagers::volumePickUpCoin);
  t.Field("volumePlayerShoot", &GameManagers::volumePlayerShoot);
  t.Field("volumeBossShoot", &GameManagers::volumeBossShoot);
  t.Field("volumeEnemyShoot", &GameManagers::volumeEnemyShoot);
  t.Field("volumeMeleeSwoosh", &GameManagers::volumeMeleeSwoosh);
  t.Field("volumeRocketLauncherShoot", &GameManagers::volumeRocketLauncherShoot);
  t.Field("volumeRocketLauncherFly", &GameManagers::volumeRocketLauncherFly);
  t.Field("volumeRocketLauncherExplode", &GameManagers::volumeRocketLauncherExplode);
  t.Field("volumeAllyShoot", &GameManagers::volumeAllyShoot);
  t.Field("volumeMeleeAttack", &GameManagers::volumeMeleeAttack);
  t.Field("volumeFootstep", &GameManagers::volumeFootstep);
  t.Field("volumeBodyFall", &GameManagers::volumeBodyFall);
  t.Field("volumeBodyHit", &GameManagers::volumeBodyHit);
  t.Field("volumeDie", &GameManagers::volumeDie);
  t.Field("volumeEnemySpotsPlayer", &GameManagers::volumeEnemySpotsPlayer);
  t.Field("volumeBossDie", &GameManagers::volumeBossDie);
  t.Field("volumeBossGateOpen", &GameManagers::volumeBossGateOpen);
  t.Field("confetti", &GameManagers::confetti);
  t.Field("minimumHitSoundVelocity", &GameManagers::minimumHitSoundVelocity);
  t.Field("coinMagnetSmoothDampSmoothTime", &GameManagers::coinMagnetSmoothDampSmoothTime);
  t.Field("coinMagnetSmoothDampMaxSpeed", &GameManagers::coinMagnetSmoothDampMaxSpeed);
  t.Field("coinStartVelocity", &GameManagers::coinStartVelocity);
  t.Field("coinStartTorque", &GameManagers::coinStartTorque);
  t.Field("minimumRandomVelocityX", &GameManagers::minimumRandomVelocityX);
  t.Field("maximumRandomVelocityX", &GameManagers::maximumRandomVelocityX);
  t.Field("maximumRandomVelocityY", &GameManagers::maximumRandomVelocityY);
  t.Field("minimumRandomVelocityY", &GameManagers::minimumRandomVelocityY);
  t.Field("maximumRandomVelocityZ", &GameManagers::maximumRandomVelocityZ);
  t.Field("minimumRandomVelocityZ", &GameManagers::minimumRandomVelocityZ);
  t.Field("enemyCoinDropAmount", &GameManagers::enemyCoinDropAmount);
  t.Field("bossCoinDropAmount", &GameManagers::bossCoinDropAmount);
  t.Field("coinParticleTemplate", &GameManagers::coinParticleTemplate);
  t.Field("cameraBlood", &GameManagers::cameraBlood);
  t.Field("cameraBloodAnimator", &GameManagers::cameraBloodAnimator);
  t.Field("cameraBloodFadeInTime", &GameManagers::cameraBloodFadeInTime);
  t.Field("cameraBloodFadeOutTime", &GameManagers::cameraBloodFadeOutTime);
  t.Field("cameraBloodFadeOutDelay", &GameManagers::cameraBloodFadeOutDelay);
  t.Field("cageTextFont", &GameManagers::cageTextFont);
  t.Field("cageTextFadeInTime", &GameManagers::cageTextFadeInTime);
  t.Field("cageTextFadeOutTime", &GameManagers::cageTextFadeOutTime);
  t.Field("cageTextFadeOutDelay", &GameManagers::cageTextFadeOutDelay);
  t.Field("cageTextColor", &GameManagers::cageTextColor);
  t.Field("damageTextFont", &GameManagers::damageTextFont);
  t.Field("damageTextFadeOutDelay", &GameManagers::damageTextFadeOutDelay);
  t.Field("damageTextFadeInTime", &GameManagers::damageTextFadeInTime);
  t.Field("damageTextFadeOutTime", &GameManagers::damageTextFadeOutTime);
  t.Field("damageTextNonCriticalColor", &GameManagers::damageTextNonCriticalColor);
  t.Field("damageTextCriticalColor", &GameManagers::damageTextCriticalColor);
  t.Field("cameraImpulseSource", &GameManagers::cameraImpulseSource);
  t.Field("cameraShakeImpulseForce", &GameManagers::cameraShakeImpulseForce);
  t.Field("deathForce", &GameManagers::deathForce);
  t.Field("backwardsDeathForce", &GameManagers::backwardsDeathForce);
  t.Field("deathCharacterCanvasFadeOutTime", &GameManagers::deathCharacterCanvasFadeOutTime);
  t.Field("playerAmmoStartingAmount", &GameManagers::playerAmmoStartingAmount);
  t.Field("playerRandomCriticalProbability", &GameManagers::playerRandomCriticalProbability);
  t.Field("playerBulletSpeed", &GameManagers::playerBulletSpeed);
  t.Field("playerBulletRange", &GameManagers::playerBulletRange);
  t.Field("playerRocketExplosionRadius", &GameManagers::playerRocketExplosionRadius);
  t.Field("playerRocketRange", &GameManagers::playerRocketRange);
  t.Field("playerRocketSpeed", &GameManagers::playerRocketSpeed);
  t.Field("playerRocketLookAtSpeed", &GameManagers::playerRocketLookAtSpeed);
  t.Field("playerRocketLookAtTime", &GameManagers::playerRocketLookAtTime);
  t.Field("playerShootDelay", &GameManagers::playerShootDelay);
  t.Field("playerMinimumShootDelay", &GameManagers::playerMinimumShootDelay);
  t.Field("playerCurrentShootDelay", &GameManagers::playerCurrentShootDelay);
  t.Field("playerSpotAngle", &GameManagers::playerSpotAngle);
  t.Field("playerSpotRadius", &GameManagers::playerSpotRadius);
  t.Field("playerDeathDelay", &GameManagers::playerDeathDelay);
  t.Field("playerHealth", &GameManagers::playerHealth);
  t.Field("playerCurrentHealth", &GameManagers::playerCurrentHealth);
  t.Field("playerCriticalDamage", &GameManagers::playerCriticalDamage);
  t.Field("playerDamage", &GameManagers::playerDamage);
  t.Field("playerCurrentDamage", &GameManagers::playerCurrentDamage);
  t.Field("playerSpeed", &GameManagers::playerSpeed);
  t.Field("allies", &GameManagers::allies);
  t.Field("enemies", &GameManagers::enemies);
  t.Field("aiDeathDelay", &GameManagers::aiDeathDelay);
  t.Field("enemyPeasantAttackDelay", &GameManagers::enemyPeasantAttackDelay);
  t.Field("enemyPeasantAttackDistance", &GameManagers::enemyPeasantAttackDistance);
  t.Field("enemyPeasantSpotAngle", &GameManagers::enemyPeasantSpotAngle);
  t.Field("enemyPeasantSpotRadius", &GameManagers::enemyPeasantSpotRadius);
  t.Field("enemyPeasantStopDistance", &GameManagers::enemyPeasantStopDistance);
  t.Field("enemyPeasantSpeed", &GameManagers::enemyPeasantSpeed);
  t.Field("enemyPeasantFleeDistance", &GameManagers::enemyPeasantFleeDistance);
  t.Field("enemyPeasantBackwardsMultiplier", &GameManagers::enemyPeasantBackwardsMultiplier);
  t.Field("enemyPeasantHealth", &GameManagers::enemyPeasantHealth);
  t.Field("enemyPeasantDamage", &GameManagers::enemyPeasantDamage);
  t.Field("enemyPeasantSize", &GameManagers::enemyPeasantSize);
  t.Field("enemyPeasantCurrentDamage", &GameManagers::enemyPeasantCurrentDamage);
  t.Field("enemyPeasantCurrentHealth", &GameManagers::enemyPeasantCurrentHealth);
  t.Field("enemyBulletSpeed", &GameManagers::enemyBulletSpeed);
  t.Field("enemyBulletRange", &GameManagers::enemyBulletRange);
  t.Field("enemyShootDelay", &GameManagers::enemyShootDelay);
  t.Field("enemySpotAngle", &GameManagers::enemySpotAngle);
  t.Field("enemySpotRadius", &GameManagers::enemySpotRadius);
  t.Field("enemyCirclePointStopDistance", &GameManagers::enemyCirclePointStopDistance);
  t.Field("enemyCirclePointsRadius", &GameManagers::enemyCirclePointsRadius);
  t.Field("enemySpeed", &GameManagers::enemySpeed);
  t.Field("enemyCircleChangePositionProbability", &GameManagers::enemyCircleChangePositionProbability);
  t.Field("enemyCircleRandomRange", &GameManagers::enemyCircleRandomRange);
  t.Field("enemyHealth", &GameManagers::enemyHealth);
  t.Field("enemyDamage", &GameManagers::enemyDamage);
  t.Field("enemyCurrentDamage", &GameManagers::enemyCurrentDamage);
  t.Field("enemyCurrentHealth", &GameManagers::enemyCurrentHealth);
  t.Field("enemyRocketLauncherBulletSpeed", &GameManagers::enemyRocketLauncherBulletSpeed);
  t.Field("enemyRocketLauncherBulletRange", &GameManagers::enemyRocketLauncherBulletRange);
  t.Field("enemyRocketLauncherShootDelay", &GameManagers::enemyRocketLauncherShootDelay);
  t.Field("enemyRocketLauncherSpotAngle", &GameManagers::enemyRocketLauncherSpotAngle);
  t.Field("enemyRocketLauncherSpotRadius", &GameManagers::enemyRocketLauncherSpotRadius);
  t.Field("enemyRocketLauncherCirclePointStopDistance", &GameManagers::enemyRocketLauncherCirclePointStopDistance);
  t.Field("enemyRocketLauncherCirclePointsRadius", &GameManagers::enemyRocketLauncherCirclePointsRadius);
  t.Field("enemyRocketLauncherSpeed", &GameManagers::enemyRocketLauncherSpeed);
  t.Field("enemyRocketLauncherCircleChangePositionProbability", &GameManagers::enemyRocketLauncherCircleChangePositionProbability);
  t.Field("enemyRocketExplosionRadius", &GameManagers::enemyRocketExplosionRadius);
  t.Field("enemyRocketLookAtSpeed", &GameManagers::enemyRocketLookAtSpeed);
  t.Field("enemyRocketLookAtTime", &GameManagers::enemyRocketLookAtTime);
  t.Field("enemyRocketLauncherCircleRandomRange", &GameManagers::enemyRocketLauncherCircleRandomRange);
  t.Field("enemyRocketLauncherMaximumRandomPosition", &GameManagers::enemyRocketLauncherMaximumRandomPosition);
  t.Field("enemyRocketLauncherMinimumRandomPosition", &GameManagers::enemyRocketLauncherMinimumRandomPosition);
  t.Field("enemyRocketLauncherStopDistance", &GameManagers::enemyRocketLauncherStopDistance);
  t.Field("enemyRocketLauncherWaitTime", &GameManagers::enemyRocketLauncherWaitTime);
  t.Field("enemyRocketLauncherHealth", &GameManagers::enemyRocketLauncherHealth);
  t.Field("enemyRocketLauncherDamage", &GameManagers::enemyRocketLauncherDamage);
  t.Field("enemyRocketLauncherSize", &GameManagers::enemyRocketLauncherSize);
  t.Field("enemyRocketLauncherCurrentDamage", &GameManagers::enemyRocketLauncherCurrentDamage);
  t.Field("enemyRocketLauncherCurrentHealth", &GameManagers::enemyRocketLauncherCurrentHealth);
  t.Field("enemyMeleeAttackDelay", &GameManagers::enemyMeleeAttackDelay);
  t.Field("enemyMeleeAttackDistance", &GameManagers::enemyMeleeAttackDistance);
  t.Field("enemyMeleeSpotAngle", &GameManagers::enemyMeleeSpotAngle);
  t.Field("enemyMeleeSpotRadius", &GameManagers::enemyMeleeSpotRadius);
  t.Field("enemyMeleeMaximumRandomPosition", &GameManagers::enemyMeleeMaximumRandomPosition);
  t.Field("enemyMeleeMinimumRandomPosition", &GameManagers::enemyMeleeMinimumRandomPosition);
  t.Field("enemyMeleeStopDistance", &GameManagers::enemyMeleeStopDistance);
  t.Field("enemyMeleeWaitTime", &GameManagers::enemyMeleeWaitTime);
  t.Field("enemyMeleeCirclePointStopDistance", &GameManagers::enemyMeleeCirclePointStopDistance);
  t.Field("enemyMeleeCirclePointsRadius", &GameManagers::enemyMeleeCirclePointsRadius);
  t.Field("enemyMeleeSpeed", &GameManagers::enemyMeleeSpeed);
  t.Field("enemyPatrolMeleeSpeed", &GameManagers::enemyPatrolMeleeSpeed);
  t.Field("enemyMeleeCircleChangePositionProbability", &GameManagers::enemyMeleeCircleChangePositionProbability);
  t.Field("enemyMeleeFleeDistance", &GameManagers::enemyMeleeFleeDistance);
  t.Field("enemyMeleeBackwardsMultiplier", &GameManagers::enemyMeleeBackwardsMultiplier);
  t.Field("enemyMeleeCircleRandomRange", &GameManagers::enemyMeleeCircleRandomRange);
  t.Field("enemyMeleeHealth", &GameManagers::enemyMeleeHealth);
  t.Field("enemyMeleeDamage", &GameManagers::enemyMeleeDamage);
  t.Field("enemyMeleeSize", &GameManagers::enemyMeleeSize);
  t.Field("enemyMeleeCurrentDamage", &GameManagers::enemyMeleeCurrentDamage);
  t.Field("enemyMeleeCurrentHealth", &GameManagers::enemyMeleeCurrentHealth);
  t.Field("cageGuardianBulletSpeed", &GameManagers::cageGuardianBulletSpeed);
  t.Field("cageGuardianBulletRange", &GameManagers::cageGuardianBulletRange);
  t.Field("cageGuardianShootDelay", &GameManagers::cageGuardianShootDelay);
  t.Field("cageGuardianSpotAngle", &GameManagers::cageGuardianSpotAngle);
  t.Field("cageGuardianSpotRadius", &GameManagers::cageGuardianSpotRadius);
  t.Field("cageGuardianMaximumRandomPosition", &GameManagers::cageGuardianMaximumRandomPosition);
  t.Field("cageGuardianMinimumRandomPosition", &GameManagers::cageGuardianMinimumRandomPosition);
  t.Field("cageGuardianStopDistance", &GameManagers::cageGuardianStopDistance);
  t.Field("cageGuardianWaitTime", &GameManagers::cageGuardianWaitTime);
  t.Field("cageGuardianHealth", &GameManagers::cageGuardianHealth);
  t.Field("cageGuardianDamage", &GameManagers::cageGuardianDamage);
  t.Field("cageGuardianSpeed", &GameManagers::cageGuardianSpeed);
  t.Field("allyBulletSpeed", &GameManagers::allyBulletSpeed);
  t.Field("allyBulletRange", &GameManagers::allyBulletRange);
  t.Field("allyShootDelay", &GameManagers::allyShootDelay);
  t.Field("allySpotAngle", &GameManagers::allySpotAngle);
  t.Field("allySpotRadius", &GameManagers::allySpotRadius);
  t.Field("allyHealth", &GameManagers::allyHealth);
  t.Field("allyDamage", &GameManagers::allyDamage);
  t.Field("allySpeed", &GameManagers::allySpeed);
  t.Field("allyFollowPointMoveTowardSpeed", &GameManagers::allyFollowPointMoveTowardSpeed);
  t.Field("allyNavMeshCheckMaxDistance", &GameManagers::allyNavMeshCheckMaxDistance);
  t.Field("bossBulletSpeed", &GameManagers::bossBulletSpeed);
  t.Field("bossBulletRange", &GameManagers::bossBulletRange);
  t.Field("bossShootDelay", &GameManagers::bossShootDelay);
  t.Field("bossSpotAngle", &GameManagers::bossSpotAngle);
  t.Field("bossSpotRadius", &GameManagers::bossSpotRadius);
  t.Field("bossFleeDistance", &GameManagers::bossFleeDistance);
  t.Field("bossBackwardsMultiplier", &GameManagers::bossBackwardsMultiplier);
  t.Field("bossHealth", &GameManagers::bossHealth);
  t.Field("bossDamage", &GameManagers::bossDamage);
  t.Field("bossCurrentDamage", &GameManagers::bossCurrentDamage);
  t.Field("bossCurrentHealth", &GameManagers::bossCurrentHealth);
  t.Field("bossSpeed", &GameManagers::bossSpeed);
  t.Field("bossSize", &GameManagers::bossSize);
  t.Field("bossHealthFadeOut", &GameManagers::bossHealthFadeOut);
  t.Field("bossHealthBar", &GameManagers::bossHealthBar);
  t.Field("winDelay", &GameManagers::winDelay);
  t.Field("loseDelay", &GameManagers::loseDelay);}

void GameManagers::Created() { scene().Service<Analytics>().Initialize(); }

void GameManagers::Start() { UpdateShopAndPlayerValues(true, true, false); }

void GameManagers::Update() {
  AccrueGangIncome();
  ReadTimeScaleKeys();
}

void GameManagers::OnApplicationQuit() { SaveGame(); }

void GameManagers::UpdateShopAndPlayerValues(bool reset, bool loadGame, bool spawnEnemiesOverride) {
  (void)spawnEnemiesOverride;  // the callers' flag; sections read the saved override key instead
  if (loadGame && LoadGame(false)) {
    // A loaded save stands as it is: nothing is reset, only the texts follow it.
    UpdateStatTexts();
    return;
  }
  if (reset) {
    ResetCurrentValues();
  } else {
    SetPlayerHealth(playerCurrentHealth);  // a full heal, nothing else changes
  }
  RefreshPlayerHealthBar();
  UpdateStatTexts();
}

// The order is the one the save and the shops expect; the level index, chapter and sections
// are the level manager's and are left alone.
void GameManagers::ResetCurrentValues() {
  bossCurrentDamage = bossDamage;
  bossCurrentHealth = bossHealth;

  damageUpgradeCurrentAmount = damageUpgradeStartingAmount;
  damageUpgradeCurrentCost = damageUpgradeStartingCost;
  fireRateUpgradeCurrentAmount = fireRateUpgradeStartingAmount;
  fireRateUpgradeCurrentCost = fireRateUpgradeStartingCost;
  playerCurrentShootDelay = playerShootDelay;
  healthUpgradeCurrentCost = healthUpgradeStartingCost;
  healthUpgradeCurrentAmount = healthUpgradeStartingAmount;

  playerSizeProgressionCurrentAmount = playerSizeProgressionAmount;

  enemyRocketLauncherCurrentDamage = enemyRocketLauncherDamage;
  enemyRocketLauncherCurrentHealth = enemyRocketLauncherHealth;
  enemyCurrentDamage = enemyDamage;
  enemyCurrentHealth = enemyHealth;
  enemyMeleeCurrentDamage = enemyMeleeDamage;
  enemyMeleeCurrentHealth = enemyMeleeHealth;
  enemyPeasantCurrentDamage = enemyPeasantDamage;
  enemyPeasantCurrentHealth = enemyPeasantHealth;

  gangUpgradeCurrentCost = gangUpgradeStartingCost;
  gangUpgradeCurrentAmount = gangUpgradeStartingAmount;
  gangCoinGenerationTimer = 0;
  currentGangMemberAmount = 0;

  ZeroCoinCount();
  DestroyShoulderGuns();

  playerCurrentDamage = playerDamage;
  playerCurrentHealth = playerHealth;
  SetPlayerHealth(playerHealth);

  if (PlayerController* p = NeedReference(*this, player, "player")) {
    p->transform().SetLocalScale(cb::Vec3::One());
    p->transform().SetPosition(kPlayerStartPosition);
  }
}

// A payout happens on the first frame in play after the timer has reached the interval; that
// frame's time is not counted towards the next one. Outside play the timer stands still.
void GameManagers::AccrueGangIncome() {
  if (!gameInProgress) return;
  if (gangCoinGenerationTimer < coinGainTimeInterval) {
    gangCoinGenerationTimer += scene().time().deltaTime();
    return;
  }
  PayCoins(GangPayout());
  gangCoinGenerationTimer = 0;
}

int32_t GameManagers::GangPayout() const {
  return cb::TruncToInt(currentGangMemberAmount * coinsPerTimePerGangMember);
}

// A debugging aid kept in the shipped game: E slows everything to a tenth, R restores it. R is
// read last, so pressing both in one frame leaves normal speed.
void GameManagers::ReadTimeScaleKeys() {
  const cb::Input& input = scene().Service<cb::Input>();
  if (input.KeyDown(cb::Key::E)) scene().time().SetTimeScale(0.1f);
  if (input.KeyDown(cb::Key::R)) scene().time().SetTimeScale(1.0f);
}

float GameManagers::Distance(cb::Vec3 a, cb::Vec3 b) {
  const cb::Vec3 d = a - b;
  return cb::Dot(d, d);
}

float GameManagers::Distance(const cb::SceneObject* a, const cb::SceneObject* b) {
  if (!a || !b || a->destroyed() || b->destroyed()) return -1;
  return Distance(a->transform().position(), b->transform().position());
}

cb::Ref<cb::SceneObject> GameManagers::GetClosestEnemy(
    const std::vector<cb::Ref<cb::SceneObject>>& targets) const {
  return GetClosestEnemy(targets, nullptr);
}

cb::Ref<cb::SceneObject> GameManagers::GetClosestEnemy(
    const std::vector<cb::Ref<cb::SceneObject>>& targets, const cb::SceneObject* currenTarget) const {
  const cb::Vec3 from = transform().position();
  cb::Ref<cb::SceneObject> best;
  float bestSq = std::numeric_limits<float>::infinity();
  for (const cb::Ref<cb::SceneObject>& entry : targets) {
    cb::SceneObject* o = entry.get();
    if (!o || (currenTarget && o == currenTarget)) continue;
    const float sq = Distance(from, o->transform().position());
    if (sq < bestSq) {
      best = entry;
      bestSq = sq;
    }
  }
  return best;
}

// Calls into other parts ---------------------------------------------------------------------
Character* GameManagers::PlayerCharacter() const {
  return player ? player->GetComponent<Character>() : nullptr;
}

// Through AddCoins, so the payout also counts towards this level's coins and the texts follow.
void GameManagers::PayCoins(int32_t coins) {
  if (CurrencyManager* currency = currencyManager.get()) {
    currency->AddCoins(coins);
  } else {
    WarnMissingReference(*this, "currencyManager");
  }
}

// Set directly, without refreshing any text: the reset's caller rewrites them all afterwards.
void GameManagers::ZeroCoinCount() {
  if (CurrencyManager* currency = currencyManager.get()) {
    currency->coins = 0;
  } else {
    WarnMissingReference(*this, "currencyManager");
  }
}

// The player's Character.health.
void GameManagers::SetPlayerHealth(float health) {
  if (Character* c = PlayerCharacter()) c->health = health;
}

// The player's Character.characterHealthBar fill = health / playerCurrentHealth.
void GameManagers::RefreshPlayerHealthBar() {
  Character* c = PlayerCharacter();
  if (!c) return;
  if (cb::UIImage* bar = c->characterHealthBar.get())
    bar->SetFillAmount(c->health / playerCurrentHealth);
  else
    WarnMissingReference(*c, "characterHealthBar");
}

void GameManagers::UpdateStatTexts() {
  if (UIManager* ui = uiManager.get()) {
    ui->UpdateStatTexts();
  } else {
    WarnMissingReference(*this, "uiManager");
  }
}

}  // namespace cagebreak
