// The shipped scene's two chapters: each lays out end to end with its holders named for the
// saved keys, a navigation mesh under every section, and a boss at the end.
#include <gtest/gtest.h>

#include "engine/nav/navigation_system.h"
#include "game/authoring_warning.h"
#include "game/flow/game_managers.h"
#include "game/levels/level_controller.h"
#include "game/levels/level_manager.h"
#include "shipped_scene.h"

namespace cagebreak {
namespace {

TEST(ShippedChapters, BothChaptersLayOutWithMeshesHoldersAndABossAtTheEnd) {
  for (int chapter : {0, 1}) {
    testing::ShippedScene s;
    cb::SceneObject* hubObject = s.scene->Find("GameManagers");
    ASSERT_NE(hubObject, nullptr);
    EXPECT_TRUE(hubObject->CompareTag("GameManagers"));
    GameManagers* hub = hubObject->GetComponent<GameManagers>();
    ASSERT_NE(hub, nullptr);
    LevelManager* levels = hub->levelManager.get();
    ASSERT_NE(levels, nullptr);
    ASSERT_EQ(levels->chapters.size(), 2u);
    s.scene->RunFrame(1.0f / 60.0f);

    levels->currentChapter = chapter;
    levels->SpawnLevelByOrder(false);
    s.scene->RunFrame(1.0f / 60.0f);
    ASSERT_EQ(levels->spawnedLevels.size(), 3u);
    cb::NavigationSystem& nav = s.scene->Service<cb::NavigationSystem>();
    EXPECT_EQ(nav.instanceCount(), 1u);
    for (int j = 0; j < 3; ++j) {
      LevelController& section = *levels->spawnedLevels[static_cast<size_t>(j)];
      EXPECT_FALSE(section.allowedToLoadLevel) << "every section has loaded";
      const cb::Vec3 origin = section.transform().position();
      EXPECT_EQ(origin, cb::Vec3(0, 0, 48.0f * j));
      EXPECT_TRUE(nav.SamplePosition(origin + cb::Vec3(0, 0, 6), 1, cb::kNavAllAreas)) << "arena of " << j;
      EXPECT_TRUE(nav.SamplePosition(origin + cb::Vec3(0, 0, -5), 1, cb::kNavAllAreas)) << "base of " << j;
      for (const auto& [holder, name] :
           {std::pair{section.enemySpawnHolder.get(), "EnemySpawnHolder"},
            std::pair{section.allySpawnHolder.get(), "AllySpawnHolder"},
            std::pair{section.enemyMeleeSpawnHolder.get(), "EnemyMeleeSpawnHolder"},
            std::pair{section.enemyRocketLauncherSpawnHolder.get(), "EnemyRocketLauncherSpawnHolder"},
            std::pair{section.enemyFrozenRocketLauncherSpawnHolder.get(), "EnemyFrozenRocketLauncherSpawnHolder"},
            std::pair{section.enemyPeasantSpawnHolder.get(), "EnemyPeasantSpawnHolder"},
            std::pair{section.bossSpawnHolder.get(), "BossSpawnHolder"}})
        if (holder) {
          EXPECT_EQ(holder->name(), name);
        }
      ASSERT_NE(section.enemySpawnHolder.get(), nullptr);
      const cb::SceneObject* firstEnemy = section.enemySpawnHolder->child(0)->child(0);
      ASSERT_NE(firstEnemy, nullptr);
      EXPECT_TRUE(firstEnemy->CompareTag("AI"));
      EXPECT_GE(firstEnemy->childCount(), 3);
    }
    LevelController& last = *levels->spawnedLevels[2];
    ASSERT_NE(last.bossSpawnHolder.get(), nullptr);
    EXPECT_GT(hub->bossCurrentHealth, 0);
    EXPECT_EQ(levels->currentLevelController.get(), levels->spawnedLevels[0].get());
    EXPECT_TRUE(levels->spawnedLevels[0]->doorBarrier->isTrigger) << "level 1 has no boss: its exit is open";

    // Every reference the hub, the level manager and the sections need is set.
    for (const std::string& line : s.scene->Service<AuthoringWarnings>().lines()) ADD_FAILURE() << line;
  }
}

}  // namespace
}  // namespace cagebreak
