/*
 * Holds one constant row per fighter kind and hands it out through ParametersOf. A row stores
 * pointers to members of GameManagers instead of numbers, so the table can be constant while Read
 * and ReadSize fetch the tuned value from a live hub. Rows sit in the order of the AIType values,
 * because the lookup indexes by number and does not consult the type column. The macros fill runs
 * of neighbouring columns, so their contents must follow the field order of AITypeParameters.
 */
#include "game/ai/ai_type_table.h"

#include <array>

namespace cagebreak {

namespace {

using GM = GameManagers;
using M = MovementRoutine;
using L = AttackLoop;

// Circle legs: rocket launchers and melee fighters have their own, every other kind the
// plain enemy's.
#define CB_CIRCLE_PLAIN &GM::enemyCircleRandomRange, &GM::enemyCirclePointStopDistance, \
                        &GM::enemyCircleChangePositionProbability
// Expands to three columns: random range, stop distance, change probability. The first two are
// both float members, so swapping them would still compile and only show as wrong movement.
#define CB_CIRCLE_MELEE &GM::enemyMeleeCircleRandomRange, &GM::enemyMeleeCirclePointStopDistance, \
                        &GM::enemyMeleeCircleChangePositionProbability
// Only the EnemyRocketLauncher row takes these. EnemyPatrolRocketLauncher has the plain legs and
// names EnemyRocketLauncher as the kind it becomes.
#define CB_CIRCLE_ROCKET &GM::enemyRocketLauncherCircleRandomRange,              \
                         &GM::enemyRocketLauncherCirclePointStopDistance,        \
                         &GM::enemyRocketLauncherCircleChangePositionProbability
// Chase: peasants and melee fighters have their own, every other kind the boss's.
#define CB_FLEE_BOSS &GM::bossFleeDistance, &GM::bossBackwardsMultiplier
// The distance is compared squared, so a reach of 3 units is tuned as 9. The multiplier scales the
// target's forward vector: with 2, a target at (0, 0, 0) facing (0, 0, 1) is chased at (0, 0, 2).
#define CB_FLEE_MELEE &GM::enemyMeleeFleeDistance, &GM::enemyMeleeBackwardsMultiplier
// Used by one row, EnemyPeasant, whose movement is SpotAndFollowPlayer, the routine these two
// columns serve.
#define CB_FLEE_PEASANT &GM::enemyPeasantFleeDistance, &GM::enemyPeasantBackwardsMultiplier
// Patrol: melee and rocket-launcher patrols have their own, every other kind the guardian's.
#define CB_PATROL_GUARD &GM::cageGuardianMinimumRandomPosition, &GM::cageGuardianMaximumRandomPosition, \
                        &GM::cageGuardianStopDistance, &GM::cageGuardianWaitTime
// Four columns: lower and upper offset, squared stop distance, pause. The offsets are int32_t
// members and the other two are floats, so the compiler catches a mix-up between the pairs but not
// within one.
#define CB_PATROL_MELEE &GM::enemyMeleeMinimumRandomPosition, &GM::enemyMeleeMaximumRandomPosition, \
                        &GM::enemyMeleeStopDistance, &GM::enemyMeleeWaitTime
// Belongs to the EnemyPatrolRocketLauncher row; the launcher that circles instead of patrolling
// carries the guardian's columns.
#define CB_PATROL_ROCKET &GM::enemyRocketLauncherMinimumRandomPosition,          \
                         &GM::enemyRocketLauncherMaximumRandomPosition,          \
                         &GM::enemyRocketLauncherStopDistance, &GM::enemyRocketLauncherWaitTime

// clang-format off
const std::array<AITypeParameters, 9> kTable{{
  // type, name, ui alpha, size, speed,
  // weapon, melee, rocket, "MeleePatrol", "Melee", "Peasant", stopping distance, view radius,
  // material, apply material, spot angle, maximum health,
  // movement, patrol becomes, loop, delay, shooter, melee distance,
  // circle holder, radius, circle legs, flee, patrol
  {AIType::Ally, "Ally", 0, nullptr, &GM::allySpeed,
   true, false, false, false, false, false, 0.5f, &GM::allySpotRadius,
   &GM::allyMaterial, true, &GM::allySpotAngle, &GM::allyHealth,
   M::FollowPlayer, AIType::Ally, L::Shoot, &GM::allyShootDelay, "Ally", nullptr,
   nullptr, nullptr, CB_CIRCLE_PLAIN, CB_FLEE_BOSS, CB_PATROL_GUARD},
  {AIType::Enemy, "Enemy", 1, nullptr, &GM::enemySpeed,
   true, false, false, false, false, false, 0.1f, &GM::enemySpotRadius,
   &GM::enemyMaterial, false, &GM::enemySpotAngle, &GM::enemyCurrentHealth,
   M::CircleAroundPlayer, AIType::Enemy, L::Shoot, &GM::enemyShootDelay, "Enemy", nullptr,
   "FollowPoints", &GM::enemyCirclePointsRadius, CB_CIRCLE_PLAIN, CB_FLEE_BOSS, CB_PATROL_GUARD},
  {AIType::EnemyPatrol, "CageGuardian", 1, nullptr, &GM::cageGuardianSpeed,
   true, false, false, false, false, false, 0.1f, &GM::cageGuardianSpotRadius,
   &GM::enemyMaterial, true, &GM::cageGuardianSpotAngle, &GM::cageGuardianHealth,
   M::RandomPatrol, AIType::Enemy, L::None, nullptr, nullptr, nullptr,
   nullptr, nullptr, CB_CIRCLE_PLAIN, CB_FLEE_BOSS, CB_PATROL_GUARD},
  {AIType::EnemyMelee, "EnemyMelee", 1, &GM::enemyMeleeSize, &GM::enemyMeleeSpeed,
   false, true, false, false, true, false, 0.1f, &GM::enemyMeleeSpotRadius,
   &GM::enemyMeleeMaterial, false, &GM::enemyMeleeSpotAngle, &GM::enemyMeleeCurrentHealth,
   M::SpotAndFollowPlayer, AIType::EnemyMelee, L::Melee, &GM::enemyMeleeAttackDelay, nullptr,
   &GM::enemyMeleeAttackDistance,
   "FollowPointsMelee", &GM::enemyMeleeCirclePointsRadius, CB_CIRCLE_MELEE, CB_FLEE_MELEE,
   CB_PATROL_GUARD},
  {AIType::EnemyPeasant, "EnemyPeasant", 1, &GM::enemyPeasantSize, &GM::enemyPeasantSpeed,
   false, false, false, false, false, true, 0.1f, &GM::enemyPeasantSpotRadius,
   &GM::enemyMeleeMaterial, false, &GM::enemyPeasantSpotAngle, &GM::enemyPeasantCurrentHealth,
   M::SpotAndFollowPlayer, AIType::EnemyPeasant, L::Melee, &GM::enemyPeasantAttackDelay, nullptr,
   &GM::enemyPeasantAttackDistance,
   nullptr, nullptr, CB_CIRCLE_PLAIN, CB_FLEE_PEASANT, CB_PATROL_GUARD},
  {AIType::EnemyRocketLauncher, "EnemyRocketLauncher", 1, &GM::enemyRocketLauncherSize,
   &GM::enemyRocketLauncherSpeed,
   true, false, true, false, false, false, 0.8f, &GM::enemyRocketLauncherSpotRadius,
   &GM::enemyMaterial, false, &GM::enemyRocketLauncherSpotAngle, &GM::enemyRocketLauncherCurrentHealth,
   M::CircleAroundPlayer, AIType::EnemyRocketLauncher, L::Shoot, &GM::enemyRocketLauncherShootDelay,
   "EnemyRocketLauncher", nullptr,
   "FollowPointsRocketLauncher", &GM::enemyRocketLauncherCirclePointsRadius, CB_CIRCLE_ROCKET,
   CB_FLEE_BOSS, CB_PATROL_GUARD},
  {AIType::EnemyPatrolRocketLauncher, "EnemyRocketLauncher", 1, &GM::enemyRocketLauncherSize,
   &GM::enemyRocketLauncherSpeed,
   false, false, true, false, false, false, 0.8f, &GM::enemyRocketLauncherSpotRadius,
   &GM::enemyMaterial, false, &GM::enemyRocketLauncherSpotAngle, &GM::enemyRocketLauncherCurrentHealth,
   M::RandomPatrol, AIType::EnemyRocketLauncher, L::None, nullptr, nullptr, nullptr,
   nullptr, nullptr, CB_CIRCLE_PLAIN, CB_FLEE_BOSS, CB_PATROL_ROCKET},
  {AIType::EnemyPatrolMelee, "EnemyMelee", 1, &GM::enemyMeleeSize, &GM::enemyPatrolMeleeSpeed,
   false, true, false, true, true, false, 0.1f, &GM::enemyMeleeSpotRadius,
   &GM::enemyMeleeMaterial, false, &GM::enemyMeleeSpotAngle, &GM::enemyMeleeCurrentHealth,
   M::RandomPatrol, AIType::EnemyMelee, L::None, nullptr, nullptr, nullptr,
   nullptr, nullptr, CB_CIRCLE_PLAIN, CB_FLEE_BOSS, CB_PATROL_MELEE},
  {AIType::Boss, "Boss", 1, &GM::bossSize, &GM::bossSpeed,
   true, false, false, false, false, false, 8.7f, &GM::bossSpotRadius,
   &GM::bossMaterial, true, &GM::bossSpotAngle, &GM::bossCurrentHealth,
   M::SpotAndFollowPlayer, AIType::Boss, L::Shoot, &GM::bossShootDelay, "Boss", nullptr,
   nullptr, nullptr, CB_CIRCLE_PLAIN, CB_FLEE_BOSS, CB_PATROL_GUARD},
}};
// clang-format on

}  // namespace

const AITypeParameters& ParametersOf(AIType type) {
  // A negative value turns into a huge size_t, so the single upper-bound test below rejects both
  // ends of the range.
  auto i = static_cast<size_t>(type);
  // Boss is 8 and passes 8 < 9, giving the last row; 9 or -1 gives row 1, Enemy. The reference
  // points into the constant table, so callers may keep it.
  return i < kTable.size() ? kTable[i] : kTable[static_cast<size_t>(AIType::Enemy)];
}

}  // namespace cagebreak
