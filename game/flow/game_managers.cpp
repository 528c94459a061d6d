/*
 * Holds the game's shared settings and progress, and acts as the hub through which other
 * components reach the managers. At start it either accepts a loaded save or copies the starting
 * values over the current ones; after that the per-frame update pays gang income and reads the
 * time-scale keys, and quitting saves. Helpers for distance and nearest target serve the fighters.
 * Work on coins, texts and the player's health goes through small wrappers that cope with a
 * missing reference.
 */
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

// Starting values and their "Current" partners are registered as separate fields: progress lives
// in the current ones, and a reset copies the starting ones over them.
void GameManagers::Describe(cb::TypeBuilder<GameManagers>& t) {
  CB_FIELD(t, navBuilder);
  CB_FIELD(t, uiManager);
  CB_FIELD(t, levelManager);
  CB_FIELD(t, currencyManager);
  CB_FIELD(t, soundManager);
  CB_FIELD(t, aiManager);
  CB_FIELD(t, levelAmountHUD);
  CB_FIELD(t, allyMaterial);
  CB_FIELD(t, deactivatedAllyMaterial);
  CB_FIELD(t, enemyMaterial);
  CB_FIELD(t, enemyMeleeMaterial);
  CB_FIELD(t, bossMaterial);
  CB_FIELD(t, plusIconDesaturated);
  CB_FIELD(t, plusIcon);
  CB_FIELD(t, mainCamera);
  CB_FIELD(t, mainVirtualCamera);
  CB_FIELD(t, playerBulletTemplate);
  CB_FIELD(t, bossBulletTemplate);
  CB_FIELD(t, enemyBulletTemplate);
  CB_FIELD(t, enemyRocketLauncherBulletTemplate);
  // Gates gang income here and the aiming and firing of shoulder guns, which end their loops when
  // it goes false.
  CB_FIELD(t, gameInProgress);
  CB_FIELD(t, player);
  // Also the speed at which shoulder guns turn towards their target.
  CB_FIELD(t, cameraLookAtSpeed);
  CB_FIELD(t, shoulderGunTemplate);
  // The rocket chance handed over for shoulder-gun shots.
  CB_FIELD(t, shoulderGunRocketShootProbability);
  CB_FIELD(t, bulletImpactPushBack);
  CB_FIELD(t, bossBulletImpactPushBack);
  CB_FIELD(t, fireBullet);
  CB_FIELD(t, minimumFireBulletShootingDamage);
  CB_FIELD(t, minimumRocketShootingDamage);
  CB_FIELD(t, rocketShootingProbability);
  CB_FIELD(t, playerSizeProgressionAmount);
  CB_FIELD(t, playerSizeProgressionAmountIncreasePercentage);
  CB_FIELD(t, playerSizeProgressionCurrentAmount);
  CB_FIELD(t, playerMaximumSize);
  CB_FIELD(t, enemyDamageIncreasePercentage);
  CB_FIELD(t, enemyHealthIncreasePercentage);
  CB_FIELD(t, enemyMeleeDamageIncreasePercentage);
  CB_FIELD(t, enemyMeleeHealthIncreasePercentage);
  CB_FIELD(t, enemyRocketLauncherDamageIncreasePercentage);
  CB_FIELD(t, enemyRocketLauncherHealthIncreasePercentage);
  CB_FIELD(t, characterHealthBarForegroundColor);
  CB_FIELD(t, characterHealthBarBackgroundColor);
  CB_FIELD(t, aiCharacterHealthBarForegroundColor);
  CB_FIELD(t, aiCharacterHealthBarBackgroundColor);
  // The four upgrade groups share one shape: a starting amount and cost, a current amount and
  // cost, and percentages for the increases.
  CB_FIELD(t, damageUpgradeStartingAmount);
  CB_FIELD(t, damageUpgradeCurrentAmount);
  CB_FIELD(t, damageUpgradeStartingCost);
  CB_FIELD(t, damageUpgradeCostIncreasePercentage);
  CB_FIELD(t, damageUpgradeIncreasePercentage);
  CB_FIELD(t, damageUpgradeCurrentCost);
  CB_FIELD(t, fireRateUpgradeStartingAmount);
  CB_FIELD(t, fireRateUpgradeCurrentAmount);
  CB_FIELD(t, fireRateUpgradeStartingCost);
  CB_FIELD(t, fireRateUpgradeCurrentCost);
  CB_FIELD(t, fireRateUpgradeCostIncreasePercentage);
  CB_FIELD(t, fireRateUpgradeIncreasePercentage);
  CB_FIELD(t, healthUpgradeStartingCost);
  CB_FIELD(t, healthUpgradeCurrentCost);
  CB_FIELD(t, healthUpgradeCurrentAmount);
  CB_FIELD(t, healthUpgradeStartingAmount);
  CB_FIELD(t, healthUpgradeCostIncreasePercentage);
  CB_FIELD(t, healthUpgradeIncreasePercentage);
  CB_FIELD(t, gangUpgradeStartingAmount);
  CB_FIELD(t, gangUpgradeCurrentCost);
  CB_FIELD(t, gangUpgradeCurrentAmount);
  CB_FIELD(t, gangUpgradeStartingCost);
  CB_FIELD(t, gangUpgradeIncreasePercentage);
  CB_FIELD(t, gangUpgradeCostIncreasePercentage);
  CB_FIELD(t, coinsPerTimePerGangMember);
  // Multiplied by coinsPerTimePerGangMember to give one payout.
  CB_FIELD(t, currentGangMemberAmount);
  CB_FIELD(t, coinGainTimeInterval);
  // Counts up in seconds towards coinGainTimeInterval and goes back to 0 at a payout or a reset.
  CB_FIELD(t, gangCoinGenerationTimer);
  CB_FIELD(t, randomPitchProbability);
  CB_FIELD(t, minimumSoundPitch);
  CB_FIELD(t, maximumSoundPitch);
  CB_FIELD(t, volumeOpenCage);
  CB_FIELD(t, volumePickUpCoin);
  CB_FIELD(t, volumePlayerShoot);
  CB_FIELD(t, volumeBossShoot);
  CB_FIELD(t, volumeEnemyShoot);
  CB_FIELD(t, volumeMeleeSwoosh);
  CB_FIELD(t, volumeRocketLauncherShoot);
  CB_FIELD(t, volumeRocketLauncherFly);
  CB_FIELD(t, volumeRocketLauncherExplode);
  CB_FIELD(t, volumeAllyShoot);
  CB_FIELD(t, volumeMeleeAttack);
  CB_FIELD(t, volumeFootstep);
  CB_FIELD(t, volumeBodyFall);
  CB_FIELD(t, volumeBodyHit);
  CB_FIELD(t, volumeDie);
  CB_FIELD(t, volumeEnemySpotsPlayer);
  CB_FIELD(t, volumeBossDie);
  CB_FIELD(t, volumeBossGateOpen);
  CB_FIELD(t, confetti);
  CB_FIELD(t, minimumHitSoundVelocity);
  CB_FIELD(t, coinMagnetSmoothDampSmoothTime);
  CB_FIELD(t, coinMagnetSmoothDampMaxSpeed);
  CB_FIELD(t, coinStartVelocity);
  CB_FIELD(t, coinStartTorque);
  CB_FIELD(t, minimumRandomVelocityX);
  CB_FIELD(t, maximumRandomVelocityX);
  CB_FIELD(t, maximumRandomVelocityY);
  CB_FIELD(t, minimumRandomVelocityY);
  CB_FIELD(t, maximumRandomVelocityZ);
  CB_FIELD(t, minimumRandomVelocityZ);
  CB_FIELD(t, enemyCoinDropAmount);
  CB_FIELD(t, bossCoinDropAmount);
  CB_FIELD(t, coinParticleTemplate);
  CB_FIELD(t, cameraBlood);
  CB_FIELD(t, cameraBloodAnimator);
  CB_FIELD(t, cameraBloodFadeInTime);
  CB_FIELD(t, cameraBloodFadeOutTime);
  CB_FIELD(t, cameraBloodFadeOutDelay);
  CB_FIELD(t, cageTextFont);
  CB_FIELD(t, cageTextFadeInTime);
  CB_FIELD(t, cageTextFadeOutTime);
  CB_FIELD(t, cageTextFadeOutDelay);
  CB_FIELD(t, cageTextColor);
  CB_FIELD(t, damageTextFont);
  CB_FIELD(t, damageTextFadeOutDelay);
  CB_FIELD(t, damageTextFadeInTime);
  CB_FIELD(t, damageTextFadeOutTime);
  CB_FIELD(t, damageTextNonCriticalColor);
  CB_FIELD(t, damageTextCriticalColor);
  CB_FIELD(t, cameraImpulseSource);
  CB_FIELD(t, cameraShakeImpulseForce);
  CB_FIELD(t, deathForce);
  CB_FIELD(t, backwardsDeathForce);
  CB_FIELD(t, deathCharacterCanvasFadeOutTime);
  CB_FIELD(t, playerAmmoStartingAmount);
  CB_FIELD(t, playerRandomCriticalProbability);
  CB_FIELD(t, playerBulletSpeed);
  CB_FIELD(t, playerBulletRange);
  CB_FIELD(t, playerRocketExplosionRadius);
  CB_FIELD(t, playerRocketRange);
  CB_FIELD(t, playerRocketSpeed);
  CB_FIELD(t, playerRocketLookAtSpeed);
  CB_FIELD(t, playerRocketLookAtTime);
  // The base delay: a reset copies it to playerCurrentShootDelay, and a shoulder gun takes it at
  // its first start.
  CB_FIELD(t, playerShootDelay);
  CB_FIELD(t, playerMinimumShootDelay);
  CB_FIELD(t, playerCurrentShootDelay);
  // Copied into a shoulder gun's vision cone on frames in which the gun has a target.
  CB_FIELD(t, playerSpotAngle);
  CB_FIELD(t, playerSpotRadius);
  CB_FIELD(t, playerDeathDelay);
  CB_FIELD(t, playerHealth);
  // The player's full health at the present upgrade level, not what is left of it; the remaining
  // health is in the player's Character.
  CB_FIELD(t, playerCurrentHealth);
  CB_FIELD(t, playerCriticalDamage);
  CB_FIELD(t, playerDamage);
  CB_FIELD(t, playerCurrentDamage);
  CB_FIELD(t, playerSpeed);
  CB_FIELD(t, allies);
  CB_FIELD(t, enemies);
  CB_FIELD(t, aiDeathDelay);
  CB_FIELD(t, enemyPeasantAttackDelay);
  CB_FIELD(t, enemyPeasantAttackDistance);
  CB_FIELD(t, enemyPeasantSpotAngle);
  CB_FIELD(t, enemyPeasantSpotRadius);
  CB_FIELD(t, enemyPeasantStopDistance);
  CB_FIELD(t, enemyPeasantSpeed);
  CB_FIELD(t, enemyPeasantFleeDistance);
  CB_FIELD(t, enemyPeasantBackwardsMultiplier);
  CB_FIELD(t, enemyPeasantHealth);
  CB_FIELD(t, enemyPeasantDamage);
  CB_FIELD(t, enemyPeasantSize);
  CB_FIELD(t, enemyPeasantCurrentDamage);
  CB_FIELD(t, enemyPeasantCurrentHealth);
  CB_FIELD(t, enemyBulletSpeed);
  CB_FIELD(t, enemyBulletRange);
  CB_FIELD(t, enemyShootDelay);
  CB_FIELD(t, enemySpotAngle);
  CB_FIELD(t, enemySpotRadius);
  CB_FIELD(t, enemyCirclePointStopDistance);
  CB_FIELD(t, enemyCirclePointsRadius);
  CB_FIELD(t, enemySpeed);
  CB_FIELD(t, enemyCircleChangePositionProbability);
  CB_FIELD(t, enemyCircleRandomRange);
  CB_FIELD(t, enemyHealth);
  CB_FIELD(t, enemyDamage);
  CB_FIELD(t, enemyCurrentDamage);
  CB_FIELD(t, enemyCurrentHealth);
  CB_FIELD(t, enemyRocketLauncherBulletSpeed);
  CB_FIELD(t, enemyRocketLauncherBulletRange);
  CB_FIELD(t, enemyRocketLauncherShootDelay);
  CB_FIELD(t, enemyRocketLauncherSpotAngle);
  CB_FIELD(t, enemyRocketLauncherSpotRadius);
  CB_FIELD(t, enemyRocketLauncherCirclePointStopDistance);
  CB_FIELD(t, enemyRocketLauncherCirclePointsRadius);
  CB_FIELD(t, enemyRocketLauncherSpeed);
  CB_FIELD(t, enemyRocketLauncherCircleChangePositionProbability);
  CB_FIELD(t, enemyRocketExplosionRadius);
  CB_FIELD(t, enemyRocketLookAtSpeed);
  CB_FIELD(t, enemyRocketLookAtTime);
  CB_FIELD(t, enemyRocketLauncherCircleRandomRange);
  CB_FIELD(t, enemyRocketLauncherMaximumRandomPosition);
  CB_FIELD(t, enemyRocketLauncherMinimumRandomPosition);
  CB_FIELD(t, enemyRocketLauncherStopDistance);
  CB_FIELD(t, enemyRocketLauncherWaitTime);
  CB_FIELD(t, enemyRocketLauncherHealth);
  CB_FIELD(t, enemyRocketLauncherDamage);
  CB_FIELD(t, enemyRocketLauncherSize);
  CB_FIELD(t, enemyRocketLauncherCurrentDamage);
  CB_FIELD(t, enemyRocketLauncherCurrentHealth);
  CB_FIELD(t, enemyMeleeAttackDelay);
  CB_FIELD(t, enemyMeleeAttackDistance);
  CB_FIELD(t, enemyMeleeSpotAngle);
  CB_FIELD(t, enemyMeleeSpotRadius);
  CB_FIELD(t, enemyMeleeMaximumRandomPosition);
  CB_FIELD(t, enemyMeleeMinimumRandomPosition);
  CB_FIELD(t, enemyMeleeStopDistance);
  CB_FIELD(t, enemyMeleeWaitTime);
  CB_FIELD(t, enemyMeleeCirclePointStopDistance);
  CB_FIELD(t, enemyMeleeCirclePointsRadius);
  CB_FIELD(t, enemyMeleeSpeed);
  CB_FIELD(t, enemyPatrolMeleeSpeed);
  CB_FIELD(t, enemyMeleeCircleChangePositionProbability);
  CB_FIELD(t, enemyMeleeFleeDistance);
  CB_FIELD(t, enemyMeleeBackwardsMultiplier);
  CB_FIELD(t, enemyMeleeCircleRandomRange);
  CB_FIELD(t, enemyMeleeHealth);
  CB_FIELD(t, enemyMeleeDamage);
  CB_FIELD(t, enemyMeleeSize);
  CB_FIELD(t, enemyMeleeCurrentDamage);
  CB_FIELD(t, enemyMeleeCurrentHealth);
  // Cage guardians, like the allies below, have no current damage or health fields, so a reset has
  // nothing to restore for them.
  CB_FIELD(t, cageGuardianBulletSpeed);
  CB_FIELD(t, cageGuardianBulletRange);
  CB_FIELD(t, cageGuardianShootDelay);
  CB_FIELD(t, cageGuardianSpotAngle);
  CB_FIELD(t, cageGuardianSpotRadius);
  CB_FIELD(t, cageGuardianMaximumRandomPosition);
  CB_FIELD(t, cageGuardianMinimumRandomPosition);
  CB_FIELD(t, cageGuardianStopDistance);
  CB_FIELD(t, cageGuardianWaitTime);
  CB_FIELD(t, cageGuardianHealth);
  CB_FIELD(t, cageGuardianDamage);
  CB_FIELD(t, cageGuardianSpeed);
  CB_FIELD(t, allyBulletSpeed);
  CB_FIELD(t, allyBulletRange);
  CB_FIELD(t, allyShootDelay);
  CB_FIELD(t, allySpotAngle);
  CB_FIELD(t, allySpotRadius);
  CB_FIELD(t, allyHealth);
  CB_FIELD(t, allyDamage);
  CB_FIELD(t, allySpeed);
  CB_FIELD(t, allyFollowPointMoveTowardSpeed);
  CB_FIELD(t, allyNavMeshCheckMaxDistance);
  CB_FIELD(t, bossBulletSpeed);
  CB_FIELD(t, bossBulletRange);
  CB_FIELD(t, bossShootDelay);
  CB_FIELD(t, bossSpotAngle);
  CB_FIELD(t, bossSpotRadius);
  CB_FIELD(t, bossFleeDistance);
  CB_FIELD(t, bossBackwardsMultiplier);
  CB_FIELD(t, bossHealth);
  CB_FIELD(t, bossDamage);
  CB_FIELD(t, bossCurrentDamage);
  CB_FIELD(t, bossCurrentHealth);
  CB_FIELD(t, bossSpeed);
  CB_FIELD(t, bossSize);
  CB_FIELD(t, bossHealthFadeOut);
  CB_FIELD(t, bossHealthBar);
  CB_FIELD(t, winDelay);
  CB_FIELD(t, loseDelay);}

// Done at creation, so the analytics counter has already risen when Start loads or resets the
// game.
void GameManagers::Created() { scene().Service<Analytics>().Initialize(); }

// Asks for a load first; the reset flag matters only when no save could be loaded.
void GameManagers::Start() { UpdateShopAndPlayerValues(true, true, false); }

// Income is added before the keys are read, so a change of time scale cannot affect the step
// already counted in this frame.
void GameManagers::Update() {
  AccrueGangIncome();
  ReadTimeScaleKeys();
}

// The counterpart of the load that Start attempts.
void GameManagers::OnApplicationQuit() { SaveGame(); }

// Three outcomes: a successful load wins over the reset flag; otherwise reset true puts the
// starting values back, and reset false just heals the player and keeps all upgrades.
void GameManagers::UpdateShopAndPlayerValues(bool reset, bool loadGame, bool spawnEnemiesOverride) {
  (void)spawnEnemiesOverride;  // the callers' flag; sections read the saved override key instead
  // With loadGame false the load is not attempted at all; a failed load falls through to the code
  // below.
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
  // Has to follow the health change above, since the fill is computed from the health stored in
  // the Character.
  RefreshPlayerHealthBar();
  UpdateStatTexts();
}

// The order is the one the save and the shops expect; the level index, chapter and sections
// are the level manager's and are left alone.
void GameManagers::ResetCurrentValues() {
  // The current values are overwritten from the authored ones, which stay untouched, so a reset
  // can be repeated with the same result.
  bossCurrentDamage = bossDamage;
  bossCurrentHealth = bossHealth;

  damageUpgradeCurrentAmount = damageUpgradeStartingAmount;
  damageUpgradeCurrentCost = damageUpgradeStartingCost;
  fireRateUpgradeCurrentAmount = fireRateUpgradeStartingAmount;
  fireRateUpgradeCurrentCost = fireRateUpgradeStartingCost;
  // Restores the player's own delay; the delays kept by shoulder guns go away with the guns below.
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
  // Drops any part-filled interval, so a new game waits the full time for its first payout.
  gangCoinGenerationTimer = 0;
  currentGangMemberAmount = 0;

  // Clears the balance directly instead of paying a negative amount through AddCoins.
  ZeroCoinCount();
  DestroyShoulderGuns();

  // Full health and remaining health are set to the same value here, so the bar refreshed
  // afterwards shows 1.
  playerCurrentDamage = playerDamage;
  playerCurrentHealth = playerHealth;
  SetPlayerHealth(playerHealth);

  // Placed last, so a missing player skips just the scale and position, with the values above
  // already reset.
  if (PlayerController* p = NeedReference(*this, player, "player")) {
    p->transform().SetLocalScale(cb::Vec3::One());
    p->transform().SetPosition(kPlayerStartPosition);
  }
}

// A payout happens on the first frame in play after the timer has reached the interval; that
// frame's time is not counted towards the next one. Outside play the timer stands still.
void GameManagers::AccrueGangIncome() {
  if (!gameInProgress) return;
  // With an interval of 1 s and frames of 0.4 s the timer reads 0.4, 0.8 and 1.2; the fourth frame
  // pays and returns it to 0, so the extra 0.2 s is not carried over.
  if (gangCoinGenerationTimer < coinGainTimeInterval) {
    gangCoinGenerationTimer += scene().time().deltaTime();
    return;
  }
  // Runs even with no gang members, in which case the payout is 0.
  PayCoins(GangPayout());
  // Cleared whether or not a currency manager was there to take the coins, so a missing one does
  // not cause a new attempt on the very next frame.
  gangCoinGenerationTimer = 0;
}

int32_t GameManagers::GangPayout() const {
  // The fraction is dropped and not saved up: 3 members at 0.5 coins give 1.5, which pays 1.
  return cb::TruncToInt(currentGangMemberAmount * coinsPerTimePerGangMember);
}

// A debugging aid kept in the shipped game: E slows everything to a tenth, R restores it. R is
// read last, so pressing both in one frame leaves normal speed.
void GameManagers::ReadTimeScaleKeys() {
  const cb::Input& input = scene().Service<cb::Input>();
  // The scale stays in force after the key is let go, until R or other code sets it again.
  if (input.KeyDown(cb::Key::E)) scene().time().SetTimeScale(0.1f);
  if (input.KeyDown(cb::Key::R)) scene().time().SetTimeScale(1.0f);
}

// Returns the squared distance, which orders points the same way and needs no square root. From
// (0,0,0) to (3,0,4) it gives 25, not 5, so compare it with squared limits.
float GameManagers::Distance(cb::Vec3 a, cb::Vec3 b) {
  const cb::Vec3 d = a - b;
  return cb::Dot(d, d);
}

float GameManagers::Distance(const cb::SceneObject* a, const cb::SceneObject* b) {
  // A negative result means there is no distance, as a square is never below 0. Test for it before
  // asking whether something is nearer than a limit, because -1 would pass as very near.
  if (!a || !b || a->destroyed() || b->destroyed()) return -1;
  return Distance(a->transform().position(), b->transform().position());
}

cb::Ref<cb::SceneObject> GameManagers::GetClosestEnemy(
    const std::vector<cb::Ref<cb::SceneObject>>& targets) const {
  // A null exclusion leaves out no live object.
  return GetClosestEnemy(targets, nullptr);
}

// A linear search over the list; currenTarget is the one object to leave out, not a preferred one.
// The result is an empty reference when the list is empty or holds nothing but gone or excluded
// objects.
cb::Ref<cb::SceneObject> GameManagers::GetClosestEnemy(
    const std::vector<cb::Ref<cb::SceneObject>>& targets, const cb::SceneObject* currenTarget) const {
  // The starting point is the hub's own object, whoever calls, so two callers with the same list
  // and no exclusion get the same answer.
  const cb::Vec3 from = transform().position();
  cb::Ref<cb::SceneObject> best;
  // Infinity lets the first usable entry win whatever its distance.
  float bestSq = std::numeric_limits<float>::infinity();
  for (const cb::Ref<cb::SceneObject>& entry : targets) {
    cb::SceneObject* o = entry.get();
    if (!o || (currenTarget && o == currenTarget)) continue;
    const float sq = Distance(from, o->transform().position());
    // The strict comparison keeps the earlier entry on a tie: squared distances 9, 4 and 4 pick
    // the second entry.
    if (sq < bestSq) {
      best = entry;
      bestSq = sq;
    }
  }
  return best;
}

// Calls into other parts ---------------------------------------------------------------------
Character* GameManagers::PlayerCharacter() const {
  // Looked up again at each call, so it follows a change of player; null when there is no player,
  // which callers must check.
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
    // Without a currency manager the reset carries on with the rest after the warning.
    currency->coins = 0;
  } else {
    WarnMissingReference(*this, "currencyManager");
  }
}

// The player's Character.health.
void GameManagers::SetPlayerHealth(float health) {
  // Writes the remaining health only; playerCurrentHealth and the bar are left to the caller.
  // Without a player character it does nothing and gives no warning.
  if (Character* c = PlayerCharacter()) c->health = health;
}

// The player's Character.characterHealthBar fill = health / playerCurrentHealth.
void GameManagers::RefreshPlayerHealthBar() {
  Character* c = PlayerCharacter();
  // A missing player is passed over silently here, while a player without a bar gets a warning.
  if (!c) return;
  // With 50 health left out of 200 the fill is 0.25. playerCurrentHealth must be above zero for
  // the ratio to mean anything, so it has to be set before this runs.
  if (cb::UIImage* bar = c->characterHealthBar.get())
    bar->SetFillAmount(c->health / playerCurrentHealth);
  else
    WarnMissingReference(*c, "characterHealthBar");
}

void GameManagers::UpdateStatTexts() {
  // The UI manager takes no values from here, so change the fields first and call this afterwards.
  if (UIManager* ui = uiManager.get()) {
    ui->UpdateStatTexts();
  } else {
    WarnMissingReference(*this, "uiManager");
  }
}

}  // namespace cagebreak
