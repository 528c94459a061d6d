// A fighter's death as the level cycle sees it, on the shipped fighter model: the player's
// death ends the level after its delay and the next level start revives the same body; deaths
// and coins go to the event log with the fighter's kind and position.
#include <fstream>
#include <string>
#include <vector>

#include "combat_fixture.h"
#include "engine/app/event_log.h"
#include "tests/engine/store/temp_folder.h"

namespace cagebreak {
namespace {

using testing::CombatScene;

std::vector<std::string> Lines(const std::filesystem::path& p) {
  std::ifstream in(p);
  std::vector<std::string> out;
  for (std::string line; std::getline(in, line);) out.push_back(line);
  return out;
}

TEST(CharacterRevival, ThePlayersDeathEndsTheLevelAndTheRestartRevivesTheSameBody) {
  CombatScene s;
  Character& player = s.Player();
  s.Begin();
  s.hub->gameInProgress = true;
  player.UpdateHealth(1000, nullptr, false);
  ASSERT_FALSE(player.active);
  s.Frames(63);  // playerDeathDelay is 1 s
  EXPECT_TRUE(s.hub->gameInProgress);
  s.Frames(1);
  EXPECT_FALSE(s.hub->gameInProgress) << "EndLevel(Lose, 0)";

  s.hub->StartLevel(false, true);
  EXPECT_TRUE(player.active);
  EXPECT_EQ(player.sceneObject().layer(), 8);
  EXPECT_FLOAT_EQ(player.health, s.hub->playerCurrentHealth);
  EXPECT_FALSE(player.mainBody->isKinematic);
  EXPECT_FALSE(player.mainCollider->isTrigger);
  for (const auto& r : player.meshRenderers) EXPECT_TRUE(r->enabled());
  ASSERT_NE(player.animator(), nullptr);
  EXPECT_TRUE(player.animator()->enabled());
  EXPECT_FALSE(player.animator()->GetBool("Victory"));
  s.Frames(40);
  EXPECT_GT(player.characterCanvas->sceneObject().GetComponent<cb::UIGroup>()->alpha, 0.99f)
      << "the overhead display faded back in";
}

TEST(CharacterRevival, DeathsAndCoinsAreLoggedWithKindAndPosition) {
  cb::testing::TempFolder temp;
  CombatScene s;
  const auto log = temp.path() / "events.jsonl";
  s.scene->Service<cb::EventLog>().Open(log);
  Character& player = s.Player({0, 0, -10});
  Character& enemy = s.AI(AIType::EnemyMelee, {2, 0, 5}, "EnemyMelee");
  cb::SceneObject& coin = s.scene->Instantiate(*s.hub->coinParticleTemplate, {0, 0, -9}, cb::Quat::Identity());
  s.Begin();
  enemy.UpdateHealth(1000, nullptr, false);
  cb::Collision touch;
  touch.collider = coin.GetComponent<cb::Collider>();
  player.OnCollisionEnter(touch);
  player.UpdateHealth(1000, nullptr, false);

  const std::vector<std::string> lines = Lines(s.scene->Service<cb::EventLog>().writingTo());
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_NE(lines[0].find(R"("event":"fighter_died","kind":"EnemyMelee","position":[2.0,0.0,5.0])"),
            std::string::npos) << lines[0];
  // Where it was touched; it has dropped a little under gravity since it was placed.
  EXPECT_NE(lines[1].find(R"("event":"coin_collected","position":[0.0,)"), std::string::npos) << lines[1];
  EXPECT_NE(lines[1].find(",-9.0]"), std::string::npos) << lines[1];
  EXPECT_NE(lines[2].find(R"("event":"fighter_died","kind":"Player","position":[0.0,0.0,-10.0])"),
            std::string::npos) << lines[2];
}

}  // namespace
}  // namespace cagebreak
