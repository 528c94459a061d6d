// Enemies grow per level won: v + trunc(v x (p / 100)), in single precision.
#include <gtest/gtest.h>

#include "level_fixture.h"

namespace cagebreak {
namespace {

TEST(EnemyGrowth, HandComputedSteps) {
  struct Row {
    float value, percentage, grown;
  } rows[] = {
      {200, 15, 230},    // 30
      {230, 15, 264},    // 34.5 cut to 34
      {200, 0.4f, 200},  // 0.8 cut to 0
      {10, 9, 10},       // 0.9 cut to 0: small values stop growing at small rates
      {10, 10, 11},
      {150, 20, 180},
      {-50, 15, -57},    // -7.5 cut toward zero, to -7
  };
  for (const Row& r : rows) EXPECT_EQ(LevelManager::Grow(r.value, r.percentage), r.grown) << r.value << " at " << r.percentage;
}

TEST(EnemyGrowth, AWinGrowsTheSixValuesByTheirOwnPercentagesAndNothingElse) {
  testing::LevelScene s({{"section", "section", "section"}});
  GameManagers& h = *s.hub;
  h.enemyCurrentDamage = 10, h.enemyDamageIncreasePercentage = 50;
  h.enemyCurrentHealth = 200, h.enemyHealthIncreasePercentage = 15;
  h.enemyMeleeCurrentDamage = 20, h.enemyMeleeDamageIncreasePercentage = 25;
  h.enemyMeleeCurrentHealth = 100, h.enemyMeleeHealthIncreasePercentage = 0.4f;
  h.enemyRocketLauncherCurrentDamage = 40, h.enemyRocketLauncherDamageIncreasePercentage = 10;
  h.enemyRocketLauncherCurrentHealth = 300, h.enemyRocketLauncherHealthIncreasePercentage = 5;
  h.enemyPeasantCurrentHealth = 60, h.bossCurrentHealth = 500;

  s.levels->ProgressThroughLevel(true, false);
  s.levels->ProgressThroughLevel(true, false);
  EXPECT_EQ(s.levels->currentLevel, 2);
  EXPECT_EQ(h.enemyCurrentDamage, 22);          // 10 -> 15 -> 22 (7.5 cut)
  EXPECT_EQ(h.enemyCurrentHealth, 264);         // 200 -> 230 -> 264
  EXPECT_EQ(h.enemyMeleeCurrentDamage, 31);     // 20 -> 25 -> 31 (6.25 cut)
  EXPECT_EQ(h.enemyMeleeCurrentHealth, 100);    // 0.4 % of 100 cuts to 0
  EXPECT_EQ(h.enemyRocketLauncherCurrentDamage, 48);  // 40 -> 44 -> 48 (4.4 cut)
  EXPECT_EQ(h.enemyRocketLauncherCurrentHealth, 330);  // 300 -> 315 -> 330 (15.75 cut)
  EXPECT_EQ(h.enemyPeasantCurrentHealth, 60) << "peasants do not grow";
  EXPECT_EQ(h.bossCurrentHealth, 500) << "nor does the boss";
}

}  // namespace
}  // namespace cagebreak
