// The shipped scene's two chapters: each lays out end to end with its holders named for the
// saved keys, a navigation mesh under every section, the base behind its door, and a boss at
// the end.
#include <algorithm>
#include <vector>

#include <gtest/gtest.h>

#include "engine/mesh/renderer.h"
#include "engine/mesh/renderer_geometry.h"
#include "engine/nav/navigation_system.h"
#include "game/combat/character.h"
#include "game/authoring_warning.h"
#include "game/flow/game_managers.h"
#include "game/levels/level_controller.h"
#include "game/levels/level_manager.h"
#include "shipped_scene.h"

namespace cagebreak {
namespace {

// The player counts as in its base while its z is at least the base door's: the spawn point
// and the shops lie on that side, every fighter that attacks on the other, and the finish line
// lies beyond the exit door, so the door closes behind a player who reached it.
void ExpectTheBaseBehindItsDoor(const LevelController& section) {
  ASSERT_TRUE(section.baseDoorBarrier && section.playerSpawnPoint && section.doorBarrier);
  const float door = section.baseDoorBarrier->transform().position().z;
  const std::string name = section.sceneObject().name();
  EXPECT_GE(section.playerSpawnPoint->transform().position().z, door) << name;
  for (const cb::SceneObject* shops : {section.baseShopSpawnHolder.get(), section.gangShopSpawnHolder.get()})
    for (const cb::SceneObject* marker : shops->children()) EXPECT_GT(marker->transform().position().z, door) << name;
  for (const cb::SceneObject* holder : {section.enemySpawnHolder.get(), section.enemyMeleeSpawnHolder.get(),
                                        section.enemyRocketLauncherSpawnHolder.get(), section.enemyFrozenRocketLauncherSpawnHolder.get(),
                                        section.enemyPeasantSpawnHolder.get(), section.enemyPatrolSpawnHolder.get(),
                                        section.bossSpawnHolder.get(), section.randomTypeSpawnHolder.get()})
    if (holder)
      for (const cb::SceneObject* marker : holder->children())
        EXPECT_LT(marker->transform().position().z, door - 5) << name << ": " << holder->name() << " out of the base";
  const float exitDoor = section.doorBarrier->transform().position().z;
  int finishLines = 0;
  for (const cb::SceneObject* o : section.sceneObject().scene().objects())
    if (o->CompareTag("WinTrigger") && o->IsChildOf(section.sceneObject())) {
      ++finishLines;
      EXPECT_LT(o->transform().position().z, exitDoor - 1.5f) << name << ": beyond the exit door";
    }
  EXPECT_EQ(finishLines, 1) << name;
}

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
      EXPECT_EQ(origin, cb::Vec3(0, 0, -48.0f * j)) << "the chapter runs down -z, away from the camera";
      EXPECT_TRUE(nav.SamplePosition(origin + cb::Vec3(0, 0, -20), 1, cb::kNavAllAreas)) << "arena of " << j;
      EXPECT_TRUE(nav.SamplePosition(origin + cb::Vec3(0, 0, -5), 1, cb::kNavAllAreas)) << "base of " << j;
      ExpectTheBaseBehindItsDoor(section);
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

// On each chapter's boss level every fighter wears its kind's look: plain shooters the
// section's enemy material, the boss the hub's boss material, and no two kinds the same.
TEST(ShippedChapters, TheBossLevelsDressTheBossAndItsEnemiesApart) {
  for (int chapter : {0, 1}) {
    SCOPED_TRACE(chapter);
    testing::ShippedScene s;
    GameManagers* hub = s.scene->Find("GameManagers")->GetComponent<GameManagers>();
    LevelManager* levels = hub->levelManager.get();
    s.scene->RunFrame(1.0f / 60.0f);
    levels->currentChapter = chapter;
    levels->currentLevel = 2;  // the boss level is the one in play
    levels->SpawnLevelByOrder(false);
    for (int i = 0; i < 3; ++i) s.scene->RunFrame(1.0f / 60.0f);
    LevelController& section = *levels->spawnedLevels.at(2);
    ASSERT_EQ(levels->currentLevelController.get(), &section);
    auto worn = [](const cb::SceneObject* marker) -> const cb::Material* {
      const cb::SceneObject* root = marker->childCount() > 0 ? marker->child(0) : nullptr;
      const Character* c = root && root->childCount() > 2 ? root->child(2)->GetComponent<Character>() : nullptr;
      return c && !c->meshRenderers.empty() && c->meshRenderers[0] ? c->meshRenderers[0]->material() : nullptr;
    };
    ASSERT_TRUE(hub->bossMaterial && section.enemyMaterial);
    EXPECT_NE(hub->bossMaterial.get(), section.enemyMaterial.get());
    ASSERT_GT(section.bossSpawnHolder->childCount(), 0);
    EXPECT_EQ(worn(section.bossSpawnHolder->child(0)), hub->bossMaterial.get()) << "the boss";
    ASSERT_GT(section.enemySpawnHolder->childCount(), 0);
    for (const cb::SceneObject* marker : section.enemySpawnHolder->children())
      EXPECT_EQ(worn(marker), section.enemyMaterial.get()) << "a plain shooter at " << marker->name();
  }
}

// Every section's exit is a gate that can be seen from the arena, shut (its bars up) exactly
// while its barrier is: open on a plain level in play, shut on the sections still ahead, and
// shut on a boss level until the boss dies.
TEST(ShippedChapters, EveryExitIsAVisibleGateShutExactlyWhileItsBarrierIs) {
  testing::ShippedScene s;
  GameManagers* hub = s.scene->Find("GameManagers")->GetComponent<GameManagers>();
  LevelManager* levels = hub->levelManager.get();
  s.scene->RunFrame(1.0f / 60.0f);
  levels->currentLevel = 2;  // the boss level in play, the two before it behind
  levels->SpawnLevelByOrder(false);
  for (int i = 0; i < 3; ++i) s.scene->RunFrame(1.0f / 60.0f);
  auto gateOf = [](const LevelController& section) -> const cb::SceneObject* {
    const cb::SceneObject* frame = section.doorBarrier ? section.doorBarrier->sceneObject().parent() : nullptr;
    return frame ? frame->FindChild("FinishGate") : nullptr;
  };
  for (int j = 0; j < 3; ++j) {
    const LevelController& section = *levels->spawnedLevels.at(static_cast<size_t>(j));
    const cb::SceneObject* gate = gateOf(section);
    ASSERT_NE(gate, nullptr) << j;
    int shown = 0;
    for (const cb::SceneObject* part : gate->children())
      if (part->name() != "Bars")
        if (const cb::MeshRenderer* r = part->GetComponent<cb::MeshRenderer>(); r && r->enabled() && part->activeInHierarchy())
          ++shown;
    EXPECT_GE(shown, 3) << j << ": posts and lintel";
    EXPECT_EQ(gate->FindChild("Bars")->activeSelf(), !section.doorBarrier->isTrigger) << j;
  }
  LevelController& bossLevel = *levels->spawnedLevels.at(2);
  EXPECT_TRUE(gateOf(bossLevel)->FindChild("Bars")->activeSelf()) << "shut while the boss lives";
  Character& boss = *bossLevel.bossSpawnHolder->child(0)->child(0)->child(2)->GetComponent<Character>();
  boss.active = true;
  boss.UpdateHealth(1e9f, nullptr, false);
  s.scene->RunFrame(1.0f / 60.0f);
  EXPECT_FALSE(gateOf(bossLevel)->FindChild("Bars")->activeSelf()) << "open once it is dead";
  for (const std::string& line : s.scene->Service<AuthoringWarnings>().lines()) ADD_FAILURE() << line;
}

// The side walls of a laid-out chapter run without a gap or a step from its first base to its
// last exit: each side's pieces, sections together, cover every z in one line of one thickness.
TEST(ShippedChapters, TheSideWallsMeetFlushAtEverySeam) {
  for (int chapter : {0, 1}) {
    SCOPED_TRACE(chapter);
    testing::ShippedScene s;
    LevelManager* levels = s.scene->Find("GameManagers")->GetComponent<GameManagers>()->levelManager.get();
    s.scene->RunFrame(1.0f / 60.0f);
    levels->currentChapter = chapter;
    levels->SpawnLevelByOrder(false);
    s.scene->RunFrame(1.0f / 60.0f);
    for (float side : {-1.0f, 1.0f}) {
      std::vector<cb::Bounds> pieces;
      for (const auto& section : levels->spawnedLevels)
        for (const cb::SceneObject* o : s.scene->objects())
          if (o->IsChildOf(*section->wallHolder))
            if (const cb::MeshRenderer* r = o->GetComponent<cb::MeshRenderer>();
                r && cb::WorldBounds(*r).center().x * side > 0)
              pieces.push_back(cb::WorldBounds(*r));
      ASSERT_FALSE(pieces.empty());
      std::sort(pieces.begin(), pieces.end(), [](const cb::Bounds& a, const cb::Bounds& b) { return a.max.z > b.max.z; });
      const float chapterEnd = levels->spawnedLevels.back()->transform().position().z - 48;
      float reached = levels->spawnedLevels.front()->transform().position().z;
      for (const cb::Bounds& b : pieces) {
        EXPECT_GE(b.max.z, reached - 1e-3f) << "a gap at z " << reached << " on side " << side;
        reached = std::min(reached, b.min.z);
        EXPECT_NEAR(b.min.x, pieces.front().min.x, 1e-3f) << "a step at z " << b.max.z;
        EXPECT_NEAR(b.max.x, pieces.front().max.x, 1e-3f) << "a step at z " << b.max.z;
      }
      EXPECT_LE(reached, chapterEnd + 1e-3f) << "the walls stop short of the last exit";
    }
  }
}

}  // namespace
}  // namespace cagebreak
