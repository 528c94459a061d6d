// Hiding and showing a section, its exit door with and without a boss, the base door, walls.
#include <gtest/gtest.h>

#include "game/authoring_warning.h"
#include "game/combat/character.h"
#include "level_fixture.h"

namespace cagebreak {
namespace {

using testing::LevelScene;

// Throughout these tests a door is open when its barrier is a trigger, which bodies pass through,
// and closed when the barrier is solid.
TEST(SectionDoors, ABossWithParametersSetsTheBossValuesAndKeepsTheExitClosed) {
  LevelScene s({{"boss_section"}});
  s.levels->SpawnLevelByOrder(false);
  s.Frames(1);
  LevelController& section = s.Section(0);
  EXPECT_EQ(s.hub->bossCurrentHealth, 500);
  EXPECT_EQ(s.hub->bossCurrentDamage, 20);
  EXPECT_FALSE(section.doorBarrier->isTrigger) << "closed while the boss lives";
  EXPECT_TRUE(section.doorParticle->IsPlaying());

  // A second scene for the edge case: the boss holder exists but has no markers, so there is
  // nobody whose death could open the door later.
  LevelScene empty({{"empty_boss_section"}});
  empty.levels->SpawnLevelByOrder(false);
  empty.Frames(1);
  EXPECT_TRUE(empty.Section(0).doorBarrier->isTrigger) << "a boss holder with no markers: open";
}

TEST(SectionDoors, TheBossesDeathOpensTheCurrentSectionsExit) {
  LevelScene s({{"boss_section"}});
  s.levels->SpawnLevelByOrder(false);
  s.Frames(1);
  LevelController& section = s.Section(0);
  // The death is expected to open the exit of the current section, so the test stops here if this
  // section is not the current one.
  ASSERT_EQ(s.levels->currentLevelController.get(), &section);
  ASSERT_FALSE(section.doorBarrier->isTrigger);
  // The boss at the section's boss marker, in combat, takes a fatal hit.
  cb::SceneObject* bossObject = s.Fighters(section.bossSpawnHolder.get()).at(0);
  ASSERT_NE(bossObject, nullptr);
  Character& boss = *bossObject->GetComponent<Character>();
  boss.active = true;
  // The hit of 1e9 is far above the 500 health that the boss section gives its boss, so a single
  // call kills.
  boss.UpdateHealth(1e9f, nullptr, false);
  EXPECT_TRUE(section.doorBarrier->isTrigger);
}

TEST(SectionDoors, ShowingASectionOpensItsExitUnlessItsBossLives) {
  // Without a boss holder; with a living boss; with a boss that has died (its body still in
  // the scene on the dead fighters' layer); with a boss that has died and gone.
  enum class Boss { Alive, Dead, Gone };
  // The plain section has no boss, so its row uses Alive only to skip the step that looks up and
  // changes one.
  struct Row {
    const char* section;
    Boss boss;
    bool closedAfterShowing;
  } rows[] = {{"section", Boss::Alive, false},
              {"boss_section", Boss::Alive, true},
              {"boss_section", Boss::Dead, false},
              {"boss_section", Boss::Gone, false}};
  for (const Row& r : rows) {
    LevelScene s({{r.section}});
    s.levels->SpawnLevelByOrder(false);
    s.Frames(1);
    LevelController& section = s.Section(0);
    if (r.boss != Boss::Alive) {
      cb::SceneObject* boss = s.Fighters(section.bossSpawnHolder.get()).at(0);
      // A dead boss stays under its marker and only changes layer. For a boss that is gone the
      // parent, the fighter's root, is destroyed, which leaves the marker empty.
      if (r.boss == Boss::Dead) boss->SetLayer(11);
      else s.scene->Destroy(boss->parent());
    }
    // Hiding closes the exit in every row, so the state checked at the end comes from ActivateSelf
    // alone.
    section.DisableSelf(false);
    EXPECT_FALSE(section.doorBarrier->isTrigger) << r.section << ": hidden, closed";
    section.ActivateSelf();
    EXPECT_EQ(!section.doorBarrier->isTrigger, r.closedAfterShowing) << r.section << " boss " << static_cast<int>(r.boss);
  }
}

TEST(SectionDoors, HidingThenShowingPutsTheSurvivorsBackIntoTheLists) {
  LevelScene s({{"section"}});
  s.levels->SpawnLevelByOrder(false);
  s.Frames(1);
  LevelController& section = s.Section(0);
  const auto enemies = s.Fighters(section.enemySpawnHolder.get());
  const auto allies = s.Fighters(section.allySpawnHolder.get());
  // The section template must have at least three enemy markers and two ally markers, as these
  // indexes are not range-checked.
  s.hub->enemies = {enemies[0], enemies[1], enemies[2]};  // as if they had started
  s.hub->allies = {allies[0], allies[1]};
  cb::SceneObject* random = s.Fighters(section.randomTypeSpawnHolder.get()).at(0);
  s.hub->enemies.push_back(random);

  section.DisableSelf(false);
  ASSERT_EQ(s.hub->enemies.size(), 1u) << "only the random-type fighter stays in play";
  EXPECT_EQ(s.hub->enemies[0].get(), random);
  EXPECT_TRUE(s.hub->allies.empty());
  // Hidden enemies are renamed too, to the same name that mentions allies.
  for (cb::SceneObject* f : enemies) {
    EXPECT_FALSE(f->activeSelf());
    EXPECT_EQ(f->name(), "AllyDeactivated");
  }
  EXPECT_TRUE(random->activeSelf());

  // Destroying the root empties the marker, so showing the section finds two of the three enemies:
  // 1 random + 2 = 3 in the hub's list.
  s.scene->Destroy(enemies[1]->parent());  // died while hidden: no longer counts
  section.ActivateSelf();
  EXPECT_EQ(s.hub->enemies.size(), 3u);  // the random one and the two survivors
  EXPECT_EQ(s.hub->allies.size(), 2u);
  EXPECT_TRUE(enemies[0]->activeSelf());
  // The section is already shown, so this call must leave the lists as they are.
  section.ActivateSelf();
  EXPECT_EQ(s.hub->enemies.size(), 3u) << "showing twice does not count anyone twice";
}

TEST(SectionDoors, TheBaseDoorClearsItsEffectAtOnceAndWallsGoToTheWallLayer) {
  LevelScene s({{"section"}});
  s.levels->SpawnLevelByOrder(false);
  s.Frames(1);
  LevelController& section = s.Section(0);
  section.ToggleBaseDoor(true);
  // Ten frames let the effect emit particles, so the zero expected after opening shows a real
  // clear.
  s.Frames(10);
  EXPECT_FALSE(section.baseDoorBarrier->isTrigger);
  EXPECT_GT(section.baseDoorParticle->particleCount(), 0);
  section.ToggleBaseDoor(false);
  EXPECT_TRUE(section.baseDoorBarrier->isTrigger);
  // No frame has run since the door opened, so the particles cannot simply have died out.
  EXPECT_EQ(section.baseDoorParticle->particleCount(), 0);

  EXPECT_EQ(section.doorBarrier->sceneObject().parent()->layer(), 9);
  // Goes from the holder through its first wall to the object whose children are the wall pieces.
  cb::SceneObject* pieces = section.wallHolder->child(0)->child(0);
  for (cb::SceneObject* piece : pieces->children()) EXPECT_EQ(piece->layer(), 9);
  EXPECT_EQ(pieces->layer(), 0) << "only the pieces";
}

TEST(SectionDoors, MissingDoorReferencesAreSkippedWithOneWarning) {
  LevelScene s({{"section"}});
  s.levels->SpawnLevelByOrder(false);
  LevelController& section = s.Section(0);
  // Cleared after spawning but before the frame that loads the section, so loading meets the
  // missing references as well as the calls below.
  section.doorBarrier = nullptr;
  section.baseDoorBarrier = nullptr;
  s.Frames(1);  // loads
  section.ToggleBaseDoor(false);
  section.ToggleBaseDoor(true);
  section.DisableSelf(false);
  section.ActivateSelf();
  const auto& lines = s.scene->Service<AuthoringWarnings>().lines();
  int door = 0, baseDoor = 0;
  for (const std::string& l : lines) {
    // Adds 1 for each line naming the field. Both doors are used several times above, so a count
    // of 1 shows that the warning is not repeated.
    door += l.find("\"doorBarrier\"") != std::string::npos;
    baseDoor += l.find("\"baseDoorBarrier\"") != std::string::npos;
  }
  EXPECT_EQ(door, 1);
  EXPECT_EQ(baseDoor, 1);
}

}  // namespace
}  // namespace cagebreak
