// The saved spawn state: which markers of which section get a fighter after a reload.
#include <gtest/gtest.h>

#include "engine/app/prefs_service.h"
#include "engine/nav/nav_agent.h"
#include "game/ai/ai_controller.h"
#include "game/authoring_warning.h"
#include "game/combat/character.h"
#include "game/levels/spawn_position.h"
#include "level_fixture.h"
#include "tests/game/flow/complete_save.h"

namespace cagebreak {
namespace {

using testing::LevelScene;

// Markers of the enemy holder that got a fighter, per section, after laying out a chapter of
// three sections with the given save.
std::vector<std::vector<int>> EnemyMarkersPlaced(const std::function<void(cb::PrefsStore&)>& save, int currentLevel) {
  // The save function writes its keys while the scene is being built, so they are in the store
  // before any section loads. The scene is local to the call, so a key deleted during one table
  // row cannot affect the next.
  LevelScene s({{"section", "section", "section"}}, save);
  s.levels->currentLevel = currentLevel;
  // This call only sets the sections up. Their fighters arrive during the next frame, so counting
  // before it would find empty holders.
  s.levels->SpawnLevelByOrder(false);
  s.Frames(1);
  std::vector<std::vector<int>> placed;
  for (int j = 0; j < 3; ++j) {
    std::vector<int> markers;
    // The list has one entry per marker, null where no fighter stands, so an index is a marker
    // number: fighter, null, fighter gives {0, 2}.
    const auto fighters = s.Fighters(s.Section(j).enemySpawnHolder.get());
    for (size_t m = 0; m < fighters.size(); ++m)
      if (fighters[m]) markers.push_back(static_cast<int>(m));
    // A section without fighters still adds its empty list, which keeps the outer index equal to
    // the section number.
    placed.push_back(markers);
  }
  return placed;
}

TEST(SpawnState, TheSavedSectionGetsOnlyItsSavedFightersTheOthersSpawnInFull) {
  using Placed = std::vector<std::vector<int>>;
  const std::vector<int> all{0, 1, 2};
  struct Row {
    const char* what;
    std::function<void(cb::PrefsStore&)> save;
    Placed expected;
    int currentLevel = 1;
  } rows[] = {
      {"no save", {}, Placed{all, all, all}},
      {"saved in section 1 with markers 0 and 2 alive",
       [](cb::PrefsStore& p) {
         testing::WriteCompleteSave(p, 1);
         // The key is the holder's name, then SpawnEnemy, then the marker's index. Marker 1 gets
         // no key here, and in the saved section a missing key means a dead fighter, hence {0, 2}.
         p.SetInt("EnemySpawnHolderSpawnEnemy0", 1);
         p.SetInt("EnemySpawnHolderSpawnEnemy2", 1);
       },
       Placed{all, {0, 2}, all}},
      {"saved in section 1 with every enemy dead",
       [](cb::PrefsStore& p) { testing::WriteCompleteSave(p, 1); },
       Placed{all, {}, all}},
      // Section 0 loads first (level 1 is current): with the override key its saved deaths
      // are ignored; the load then deletes the key, so sections loaded later honour their save.
      {"saved in section 0, the override key present",
       [](cb::PrefsStore& p) {
         testing::WriteCompleteSave(p, 0);
         // Only marker 2 is alive in this save, so a full section 0 can only come from the
         // override. The next row has the same save without it and expects {2}.
         p.SetInt("EnemySpawnHolderSpawnEnemy2", 1);
         p.SetInt("SpawnEnemiesOverride", 1);
       },
       Placed{all, all, all}},
      {"saved in section 0, no override key",
       [](cb::PrefsStore& p) {
         testing::WriteCompleteSave(p, 0);
         p.SetInt("EnemySpawnHolderSpawnEnemy2", 1);
       },
       Placed{{2}, all, all}},
      {"saved in section 1, the override key consumed by section 0's load first",
       [](cb::PrefsStore& p) {
         testing::WriteCompleteSave(p, 1);
         p.SetInt("EnemySpawnHolderSpawnEnemy2", 1);
         p.SetInt("SpawnEnemiesOverride", 1);
       },
       Placed{all, {2}, all}},
      {"keys of another holder do not count",
       [](cb::PrefsStore& p) {
         testing::WriteCompleteSave(p, 1);
         // Index 1 is a valid enemy marker too. If the lookup ignored the holder's name, section 1
         // would show {1} instead of nothing.
         p.SetInt("AllySpawnHolderSpawnEnemy1", 1);
       },
       Placed{all, {}, all}},
  };
  for (const Row& r : rows) EXPECT_EQ(EnemyMarkersPlaced(r.save, r.currentLevel), r.expected) << r.what;
}

TEST(SpawnState, TheOverrideKeyIsDeletedByEverySectionLoad) {
  // No complete save is written, so the key has to go even when there is no saved section to
  // restore.
  LevelScene s({{"section"}}, [](cb::PrefsStore& p) { p.SetInt("SpawnEnemiesOverride", 1); });
  s.levels->SpawnLevelByOrder(false);
  // The key outlives the spawn call and is gone after one frame, which pins its deletion to the
  // load itself.
  EXPECT_TRUE(s.store->HasKey("SpawnEnemiesOverride"));
  s.Frames(1);
  EXPECT_FALSE(s.store->HasKey("SpawnEnemiesOverride"));
}

TEST(SpawnState, ARecruitedAllyComesBackRecruitedAtItsSavedPosition) {
  LevelScene s({{"section", "section"}}, [](cb::PrefsStore& p) {
    testing::WriteCompleteSave(p, 1);
    p.SetInt("AllySpawnHolderSpawnEnemy0", 1);  // waiting at its marker
    p.SetInt("AllySpawnHolderSpawnEnemy1", 1);  // recruited, where it stood
    p.SetFloat("AllySpawnHolderEnemyPositionX1", 5);
    p.SetFloat("AllySpawnHolderEnemyPositionY1", 0);
    p.SetFloat("AllySpawnHolderEnemyPositionZ1", 27);
    // Marker 0 has neither this key nor a saved position, so its fighter falls back to waiting at
    // the marker.
    p.SetInt("AllySpawnHolderActive1", 1);
  });
  s.levels->currentLevel = 1;
  s.levels->SpawnLevelByOrder(false);
  s.Frames(1);
  const auto allies = s.Fighters(s.Section(1).allySpawnHolder.get());
  // These must stop the test on failure, because the lines below dereference both fighters.
  ASSERT_NE(allies[0], nullptr);
  ASSERT_NE(allies[1], nullptr);
  EXPECT_EQ(allies[0]->name(), "Fighter") << "still waiting";
  EXPECT_FALSE(allies[0]->GetComponent<Character>()->active);
  EXPECT_TRUE(allies[1]->GetComponent<Character>()->active) << "recruited";
  EXPECT_EQ(allies[0]->transform().position(), cb::Vec3(-2, 0, 28)) << "at its marker";
  EXPECT_EQ(allies[1]->name(), "Ally");
  // The saved numbers are world coordinates: they come back unchanged although the fighter belongs
  // to section 1.
  EXPECT_EQ(allies[1]->transform().position(), cb::Vec3(5, 0, 27));
  EXPECT_EQ(allies[1]->GetComponent<AIController>()->aiType, AIType::Ally);
  // The marker must point at the very controller of the restored fighter, not merely at one of the
  // same type.
  EXPECT_EQ(s.Section(1).allySpawnHolder->child(1)->GetComponent<SpawnPosition>()->aiController.get(),
            allies[1]->GetComponent<AIController>());
}

TEST(SpawnState, FightersAreTypedByTheirHolderAndRandomTypesNeverCircleAsRocketPatrols) {
  LevelScene s({{"section"}});
  s.levels->SpawnLevelByOrder(false);
  s.Frames(1);
  LevelController& section = s.Section(0);
  // The loop dereferences without a null check because, with no save, every marker is filled.
  for (cb::SceneObject* f : s.Fighters(section.enemySpawnHolder.get())) {
    EXPECT_EQ(f->GetComponent<AIController>()->aiType, AIType::Enemy);
    EXPECT_TRUE(f->GetComponent<AIController>()->canCirclePlayer);
    // Put on its AI root's origin (the agent then settles it onto the mesh's height).
    EXPECT_EQ(f->transform().localPosition().x, 0);
    EXPECT_EQ(f->transform().localPosition().z, 0);
    EXPECT_TRUE(f->GetComponent<cb::NavAgent>()->enabled()) << "the agent is on again once placed";
  }
  for (cb::SceneObject* f : s.Fighters(section.allySpawnHolder.get()))
    EXPECT_EQ(f->GetComponent<AIController>()->aiType, AIType::Ally);
  cb::SceneObject* random = s.Fighters(section.randomTypeSpawnHolder.get()).at(0);
  ASSERT_NE(random, nullptr);
  EXPECT_EQ(random->GetComponent<AIController>()->aiType, AIType::EnemyPatrolRocketLauncher);
  // The holder's enemies above may circle the player, so this flag depends on the type the fighter
  // received.
  EXPECT_FALSE(random->GetComponent<AIController>()->canCirclePlayer);
  EXPECT_FALSE(section.randomTypeSpawnHolder->child(0)->GetComponent<SpawnPosition>())
      << "random-type fighters are not recorded on their markers";
}

// A marker records the fighter's AI controller; a clone without one is not left half-placed.
TEST(SpawnState, AFighterTemplateWithoutAnAIControllerPlacesNothingAndWarnsOnce) {
  LevelScene s({{"section"}});
  s.levels->SpawnLevelByOrder(false);
  LevelController& section = s.Section(0);
  // The template is swapped after the section exists but before the frame that loads it. Any later
  // and the normal fighters would already be cloned.
  section.ai = s.Template("game/levels/fighter_without_controller.json");
  s.Frames(1);  // loads
  for (cb::SceneObject* holder : {section.allySpawnHolder.get(), section.enemySpawnHolder.get(),
                                  section.randomTypeSpawnHolder.get()}) {
    EXPECT_EQ(s.FighterCount(holder), 0) << holder->name();
    // Markers without a record are skipped, since the random-type holder's markers carry none.
    for (cb::SceneObject* marker : holder->children())
      if (const SpawnPosition* record = marker->GetComponent<SpawnPosition>()) EXPECT_FALSE(record->aiController);
  }
  // A rejected clone must not be left in the hub's lists either, where it would count as a
  // fighter.
  EXPECT_TRUE(s.hub->allies.empty());
  EXPECT_TRUE(s.hub->enemies.empty());
  int warnings = 0;
  for (const std::string& line : s.scene->Service<AuthoringWarnings>().lines())
    warnings += line.find("third child carrying the AIController") != std::string::npos;
  EXPECT_EQ(warnings, 1);
}

TEST(SpawnState, LoadingTwiceClonesNothingTheSecondTime) {
  LevelScene s({{"section"}});
  s.levels->SpawnLevelByOrder(false);
  s.Frames(1);
  // Counting every object in the scene, not just fighters, also catches stray clones outside the
  // holders.
  const size_t objects = s.scene->objectCount();
  // The load is called directly, and the count is compared without running another frame.
  s.Section(0).LoadLevel();
  EXPECT_EQ(s.scene->objectCount(), objects);
}

}  // namespace
}  // namespace cagebreak
