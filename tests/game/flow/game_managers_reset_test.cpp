// The hub's start-up: analytics once at creation, then the reset to the starting values when
// there is no save, and the plain heal that changes nothing else.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/scene.h"
#include "game/authoring_warning.h"
#include "game/flow/analytics.h"
#include "hub_fixture.h"

namespace cagebreak {
namespace {

using testing::HubScene;

// Starting values all distinct from one another and from the current values, so a value reset
// from the wrong field shows.
void SetStartingValues(GameManagers& h) {
  h.bossDamage = 21, h.bossHealth = 501;
  h.damageUpgradeStartingAmount = 2, h.damageUpgradeStartingCost = 30;
  h.fireRateUpgradeStartingAmount = 0.05f, h.fireRateUpgradeStartingCost = 40;
  h.playerShootDelay = 0.6f;
  h.healthUpgradeStartingCost = 50, h.healthUpgradeStartingAmount = 25;
  h.playerSizeProgressionAmount = 0.04f;
  h.enemyRocketLauncherDamage = 31, h.enemyRocketLauncherHealth = 151;
  h.enemyDamage = 11, h.enemyHealth = 101;
  h.enemyMeleeDamage = 16, h.enemyMeleeHealth = 121;
  h.enemyPeasantDamage = 6, h.enemyPeasantHealth = 61;
  h.gangUpgradeStartingCost = 75, h.gangUpgradeStartingAmount = 1;
  // Player damage 12 and enemy damage 11 are only 1 apart; that is enough, because the reset
  // values are compared exactly.
  h.playerDamage = 12, h.playerHealth = 200;
}

// Overwrites the current values with ones that no reset would give. A field the reset forgets
// keeps its -1 and fails its row in the table.
void SetPlayedValues(GameManagers& h) {
  h.bossCurrentDamage = h.bossCurrentHealth = -1;
  h.damageUpgradeCurrentAmount = h.damageUpgradeCurrentCost = -1;
  h.fireRateUpgradeCurrentAmount = h.fireRateUpgradeCurrentCost = -1;
  h.playerCurrentShootDelay = -1;
  h.healthUpgradeCurrentCost = h.healthUpgradeCurrentAmount = -1;
  h.playerSizeProgressionCurrentAmount = -1;
  h.enemyRocketLauncherCurrentDamage = h.enemyRocketLauncherCurrentHealth = -1;
  h.enemyCurrentDamage = h.enemyCurrentHealth = -1;
  h.enemyMeleeCurrentDamage = h.enemyMeleeCurrentHealth = -1;
  h.enemyPeasantCurrentDamage = h.enemyPeasantCurrentHealth = -1;
  h.gangUpgradeCurrentCost = h.gangUpgradeCurrentAmount = -1;
  // These two reset to 0 instead of to a starting field, so they need a played value other than 0
  // to show that the reset reached them.
  h.gangCoinGenerationTimer = 7, h.currentGangMemberAmount = 4;
  h.playerCurrentDamage = h.playerCurrentHealth = -1;
}

// Ties a current value to the starting value it is reset from. The members are pointers to fields
// and not to one hub's data, so the same row can be applied to whichever hub a test builds; the
// name serves the failure message.
struct CurrentFromStarting {
  const char* current;
  float GameManagers::*currentField;
  float GameManagers::*startingField;  // nullptr: reset to 0
};

// Shared by two tests in opposite senses: after a reset each row must match, and after a call
// without reset or load each must differ. A current value added to the hub is not covered until it
// gets a row here and a distinct value in both setters above.
const CurrentFromStarting kResetTable[] = {
    {"bossCurrentDamage", &GameManagers::bossCurrentDamage, &GameManagers::bossDamage},
    {"bossCurrentHealth", &GameManagers::bossCurrentHealth, &GameManagers::bossHealth},
    {"damageUpgradeCurrentAmount", &GameManagers::damageUpgradeCurrentAmount, &GameManagers::damageUpgradeStartingAmount},
    {"damageUpgradeCurrentCost", &GameManagers::damageUpgradeCurrentCost, &GameManagers::damageUpgradeStartingCost},
    {"fireRateUpgradeCurrentAmount", &GameManagers::fireRateUpgradeCurrentAmount, &GameManagers::fireRateUpgradeStartingAmount},
    {"fireRateUpgradeCurrentCost", &GameManagers::fireRateUpgradeCurrentCost, &GameManagers::fireRateUpgradeStartingCost},
    {"playerCurrentShootDelay", &GameManagers::playerCurrentShootDelay, &GameManagers::playerShootDelay},
    {"healthUpgradeCurrentCost", &GameManagers::healthUpgradeCurrentCost, &GameManagers::healthUpgradeStartingCost},
    {"healthUpgradeCurrentAmount", &GameManagers::healthUpgradeCurrentAmount, &GameManagers::healthUpgradeStartingAmount},
    {"playerSizeProgressionCurrentAmount", &GameManagers::playerSizeProgressionCurrentAmount, &GameManagers::playerSizeProgressionAmount},
    {"enemyRocketLauncherCurrentDamage", &GameManagers::enemyRocketLauncherCurrentDamage, &GameManagers::enemyRocketLauncherDamage},
    {"enemyRocketLauncherCurrentHealth", &GameManagers::enemyRocketLauncherCurrentHealth, &GameManagers::enemyRocketLauncherHealth},
    {"enemyCurrentDamage", &GameManagers::enemyCurrentDamage, &GameManagers::enemyDamage},
    {"enemyCurrentHealth", &GameManagers::enemyCurrentHealth, &GameManagers::enemyHealth},
    {"enemyMeleeCurrentDamage", &GameManagers::enemyMeleeCurrentDamage, &GameManagers::enemyMeleeDamage},
    {"enemyMeleeCurrentHealth", &GameManagers::enemyMeleeCurrentHealth, &GameManagers::enemyMeleeHealth},
    {"enemyPeasantCurrentDamage", &GameManagers::enemyPeasantCurrentDamage, &GameManagers::enemyPeasantDamage},
    {"enemyPeasantCurrentHealth", &GameManagers::enemyPeasantCurrentHealth, &GameManagers::enemyPeasantHealth},
    {"gangUpgradeCurrentCost", &GameManagers::gangUpgradeCurrentCost, &GameManagers::gangUpgradeStartingCost},
    {"gangUpgradeCurrentAmount", &GameManagers::gangUpgradeCurrentAmount, &GameManagers::gangUpgradeStartingAmount},
    {"gangCoinGenerationTimer", &GameManagers::gangCoinGenerationTimer, nullptr},
    {"currentGangMemberAmount", &GameManagers::currentGangMemberAmount, nullptr},
    {"playerCurrentDamage", &GameManagers::playerCurrentDamage, &GameManagers::playerDamage},
    {"playerCurrentHealth", &GameManagers::playerCurrentHealth, &GameManagers::playerHealth},
};

TEST(GameManagersStartUp, FirstStartResetsEveryCurrentValueAndPlacesThePlayer) {
  HubScene s;
  // All of this has to happen before the first frame, because Start runs in that frame and copies
  // the starting values. The player is also moved and scaled away from the expected result, so
  // that a skipped placement shows.
  SetStartingValues(*s.hub);
  SetPlayedValues(*s.hub);
  s.player->transform().SetPosition({9, 9, 9});
  s.player->transform().SetLocalScale({3, 3, 3});
  s.Frames(1);  // Start runs here

  for (const CurrentFromStarting& row : kResetTable) {
    // A null field pointer must not be applied to the hub, so it is tested first and stands for 0,
    // as for the gang timer and member count.
    const float expected = row.startingField ? s.hub->*row.startingField : 0.0f;
    EXPECT_EQ(s.hub->*row.currentField, expected) << row.current;
  }
  const cb::Vec3 p = s.player->transform().position();
  // The position is compared with a small tolerance for float rounding, unlike the table's values,
  // which are plain copies.
  EXPECT_FLOAT_EQ(p.x, 2.18f);
  EXPECT_FLOAT_EQ(p.y, 0.51f);
  EXPECT_FLOAT_EQ(p.z, -5.5f);
  EXPECT_EQ(s.player->transform().localScale(), cb::Vec3::One());
}

TEST(GameManagersStartUp, AnalyticsIsInitialisedOnceAtCreationBeforeAnyStart) {
  HubScene s;
  Analytics* analytics = s.scene->FindService<Analytics>();
  ASSERT_NE(analytics, nullptr) << "the hub initialises analytics when it is created";
  EXPECT_EQ(analytics->initializationCount(), 1);
  // No frame has run yet, so the single initialisation counted above can only come from the hub's
  // creation. The three frames that follow include Start, which must leave the count at 1.
  EXPECT_FALSE(s.hub->started());
  s.Frames(3);
  EXPECT_EQ(analytics->initializationCount(), 1);
}

TEST(GameManagersStartUp, WithoutResetOrLoadOnlyTheHealthIsTouched) {
  HubScene s;
  // Lets Start and its own reset finish first. Without this frame the hub would not have started,
  // and the values set below would not stand for a game already being played.
  s.Frames(1);
  SetStartingValues(*s.hub);
  SetPlayedValues(*s.hub);
  s.player->transform().SetPosition({9, 9, 9});
  s.hub->UpdateShopAndPlayerValues(false, false, true);
  // The table is read the other way round: a row passes when the starting value was not copied in,
  // so boss damage must not be 21 and the gang timer must not be 0.
  for (const CurrentFromStarting& row : kResetTable)
    EXPECT_NE(s.hub->*row.currentField, row.startingField ? s.hub->*row.startingField : 0.0f) << row.current;
  EXPECT_EQ(s.player->transform().position(), cb::Vec3(9, 9, 9));
}

TEST(GameManagersStartUp, AMissingPlayerSkipsItsStepsWithOneWarning) {
  // A bare scene is used instead of HubScene, so that the hub has no player assigned.
  cb::Scene scene;
  cb::SceneObject& o = scene.CreateObject("GameManagers");
  GameManagers& hub = o.AddComponent<GameManagers>();
  hub.enemyHealth = 100;
  scene.RunFrame(testing::kFrame);
  // A second pass over the missing player, after the one made by Start in the frame above. The
  // single warning expected below therefore covers both passes.
  hub.UpdateShopAndPlayerValues(true, false, false);
  EXPECT_EQ(hub.enemyCurrentHealth, 100) << "the rest of the reset still runs";
  const AuthoringWarnings* warnings = scene.FindService<AuthoringWarnings>();
  ASSERT_NE(warnings, nullptr);
  // This bare hub also lacks its currency and UI managers; count the player's lines only.
  std::vector<std::string> playerLines;
  // The quotes are part of the search, so a longer field name that merely contains the word player
  // does not count.
  for (const std::string& line : warnings->lines())
    if (line.find("\"player\"") != std::string::npos) playerLines.push_back(line);
  // Fatal, because the next check reads element 0, which does not exist in an empty list.
  ASSERT_EQ(playerLines.size(), 1u) << "one warning per object and field, however often";
  EXPECT_NE(playerLines[0].find("\"GameManagers\""), std::string::npos) << playerLines[0];
}

}  // namespace
}  // namespace cagebreak
