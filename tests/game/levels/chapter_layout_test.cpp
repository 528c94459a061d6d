// Laying out a chapter end to end, moving between levels and chapters.
#include <gtest/gtest.h>

#include "level_fixture.h"

namespace cagebreak {
namespace {

using testing::LevelScene;

// Lays out chapters of identical sections and checks which section is in play as levels are won,
// lost or loaded from a saved number. Each scene is given its chapters as lists of section names;
// SpawnLevelByOrder places the current chapter's sections in a row, and the next frame starts
// them, which makes the section of the current level the current controller. ProgressThroughLevel
// then moves on, within the chapter at once or to another chapter through a delayed restart. Tests
// that advance from a laid-out section therefore run a frame first.
bool Hidden(const LevelScene& s, const cb::SceneObject* holder) {
  for (cb::SceneObject* f : s.Fighters(holder))
    if (!f || f->activeSelf()) return false;
  // An empty holder also counts as hidden, so a caller that needs fighters to be there must count
  // them as well.
  return true;
}

TEST(ChapterLayout, ThreeSectionsEndToEndOnlyTheCurrentOneInPlay) {
  LevelScene s({{"section", "section", "section"}});
  s.levels->SpawnLevelByOrder(false);
  ASSERT_EQ(s.levels->spawnedLevels.size(), 3u);
  // Sections are 20 units long, so the third starts at z = 40.
  for (int j = 0; j < 3; ++j)
    EXPECT_EQ(s.Section(j).transform().position(), cb::Vec3(0, 0, 20.0f * j)) << "section " << j;
  EXPECT_EQ(s.hud->text, "1");
  EXPECT_EQ(s.levels->currentLevelController.get(), &s.Section(2)) << "the last spawned, until 0 starts";

  EXPECT_TRUE(s.Section(0).allowedToLoadLevel) << "the current section loads when it starts";
  for (int j : {1, 2}) {
    EXPECT_FALSE(s.Section(j).allowedToLoadLevel);
    EXPECT_EQ(s.FighterCount(s.Section(j).enemySpawnHolder.get()), 3);
    EXPECT_TRUE(Hidden(s, s.Section(j).enemySpawnHolder.get()));
    EXPECT_FALSE(s.Section(j).doorBarrier->isTrigger) << "a hidden section's exit is closed";
  }
  // The first frame starts section 0: it uses up its permission to load and takes over as the
  // current section.
  s.Frames(1);
  EXPECT_FALSE(s.Section(0).allowedToLoadLevel);
  EXPECT_EQ(s.levels->currentLevelController.get(), &s.Section(0));
  EXPECT_EQ(s.FighterCount(s.Section(0).enemySpawnHolder.get()), 3);
  EXPECT_TRUE(s.Section(0).doorBarrier->isTrigger) << "no boss: the exit is open";
  EXPECT_EQ(s.Section(0).cageSpawnHolder->child(0)->child(0)->name(), "Cage");
}

TEST(ChapterLayout, SavedLevelTwoStaysActiveAndShowsThree) {
  LevelScene s({{"section", "section", "section"}});
  // Levels count from 0 and the HUD from 1, so 2 shows as "3". It is set before spawning, which
  // picks the section to load from it.
  s.levels->currentLevel = 2;
  s.levels->SpawnLevelByOrder(false);
  EXPECT_EQ(s.hud->text, "3");
  EXPECT_FALSE(s.Section(0).allowedToLoadLevel);
  EXPECT_FALSE(s.Section(1).allowedToLoadLevel);
  EXPECT_TRUE(s.Section(2).allowedToLoadLevel);
  s.Frames(1);
  EXPECT_EQ(s.levels->currentLevelController.get(), &s.Section(2));
}

TEST(ChapterLayout, ASavedLevelBeyondTheChapterIsClampedSoOneSectionPlays) {
  for (int saved : {5, -1}) {
    LevelScene s({{"section", "section", "section"}});
    s.levels->currentLevel = saved;
    s.levels->SpawnLevelByOrder(false);
    // With three sections the valid levels are 0 to 2: 5 becomes 2 and -1 becomes 0. The clamped
    // value is written back to currentLevel.
    const int expected = saved < 0 ? 0 : 2;
    EXPECT_EQ(s.levels->currentLevel, expected);
    s.Frames(1);
    EXPECT_EQ(s.levels->currentLevelController.get(), &s.Section(expected)) << saved;
    EXPECT_TRUE(s.Section(expected).sceneObject().activeSelf());
  }
}

TEST(ChapterLayout, NextLevelHidesTheCurrentSectionAndShowsTheNext) {
  LevelScene s({{"section", "section", "section"}});
  s.levels->SpawnLevelByOrder(false);
  // Until this frame the current controller is still section 2, the last one spawned.
  s.Frames(1);
  s.levels->ProgressThroughLevel(true, true);
  EXPECT_EQ(s.levels->currentLevel, 1);
  EXPECT_EQ(s.levels->currentLevelController.get(), &s.Section(1));
  EXPECT_EQ(s.hud->text, "2");
  EXPECT_TRUE(Hidden(s, s.Section(0).enemySpawnHolder.get()));
  for (cb::SceneObject* f : s.Fighters(s.Section(1).enemySpawnHolder.get())) EXPECT_TRUE(f->activeSelf());
  // Six here would mean the hidden section's enemies were still listed.
  EXPECT_EQ(s.hub->enemies.size(), 3u + 0u) << "the shown section's three enemies";
  EXPECT_EQ(s.hub->allies.size(), 2u);
  EXPECT_EQ(s.levels->spawnedLevels.size(), 3u) << "advancing clones nothing";
}

TEST(ChapterChange, TheLastLevelWonStartsTheNextChapterAfreshAndWrapsAround) {
  LevelScene s({{"section", "section"}, {"section"}}, [](cb::PrefsStore& store) { store.SetInt("Coins", 3); });
  s.hub->enemyHealth = 100;
  s.levels->SpawnLevelByOrder(false);
  s.Frames(1);
  s.levels->ProgressThroughLevel(true, true);  // level 1 of chapter 0
  // A value that differs from the starting 100, so the reset by the restart can be seen.
  s.hub->enemyCurrentHealth = 999;
  // A copy, because the restart refills spawnedLevels; each reference turns false once its section
  // is destroyed.
  std::vector<cb::Ref<LevelController>> oldSections = s.levels->spawnedLevels;

  s.levels->ProgressThroughLevel(true, true);  // chapter 0's last level won
  EXPECT_EQ(s.levels->currentChapter, 1);
  EXPECT_EQ(s.levels->currentLevel, 0);
  EXPECT_EQ(s.levels->currentLevelController.get(), oldSections[0].get())
      << "NextLevel runs at once, on the finished chapter's first section";
  s.Frames(9);  // 9/64 s < 0.15 s
  EXPECT_TRUE(oldSections[1]) << "the old sections stay for 0.15 s";
  // The tenth frame reaches 10/64 = 0.156 s, past the delay, so the restart happens here.
  s.Frames(1);
  for (const auto& old : oldSections) EXPECT_FALSE(old) << "destroyed by the restart";
  ASSERT_EQ(s.levels->spawnedLevels.size(), 1u);
  EXPECT_EQ(s.Section(0).transform().position(), cb::Vec3::Zero());
  // The Coins key stored at setup has nothing to do with levels, yet it goes too.
  EXPECT_EQ(s.store->KeyCount(), 0u) << "the whole save is wiped";
  EXPECT_EQ(s.hub->enemyCurrentHealth, 100) << "progress back to the starting values";
  EXPECT_EQ(s.hud->text, "1");

  s.Frames(1);
  s.levels->ProgressThroughLevel(true, true);  // the last chapter's only level
  EXPECT_EQ(s.levels->currentChapter, 0) << "after the last chapter, the first again";
  s.Frames(10);
  EXPECT_EQ(s.levels->spawnedLevels.size(), 2u);
  EXPECT_EQ(s.hud->text, "1");
}

TEST(ChapterChange, ALostLevelChangesNothingAndGeneralLevelCountsAcrossChapters) {
  LevelScene s({{"section", "section"}, {"section", "section", "section"}});
  s.levels->ProgressThroughLevel(false, false);
  EXPECT_EQ(s.levels->currentLevel, 0);
  struct Row {
    int chapter, level, general;
  } rows[] = {{0, 0, 0}, {0, 1, 1}, {1, 0, 2}, {1, 2, 4}};
  for (const Row& r : rows) {
    s.levels->currentChapter = r.chapter;
    s.levels->currentLevel = r.level;
    // The sections of all earlier chapters plus the level: chapter 1, level 2 gives 2 + 2 = 4. The
    // call also stores its result in generalLevel, so that field is checked after it.
    EXPECT_EQ(s.levels->CurrentGeneralLevel(), r.general);
    EXPECT_EQ(s.levels->generalLevel, r.general);
  }
}

}  // namespace
}  // namespace cagebreak
