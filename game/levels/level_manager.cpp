/*
 * Lays out a chapter as a chain of cloned level sections and moves play along it.
 * SpawnLevelByOrder fills spawnedLevels with one slot per level, so currentLevel indexes both the
 * chapter's levels and that list. A win goes through ProgressThroughLevel, which either advances
 * currentLevel and strengthens the enemies or moves to another chapter and starts RestartLevels.
 * NextLevel then swaps the section in play, and it relies on currentLevel being advanced first
 * while currentLevelController still names the section being left.
 */
#include "game/levels/level_manager.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/scene.h"
#include "engine/math/number_text.h"
#include "game/authoring_warning.h"
#include "game/combat/character.h"
#include "game/flow/growth_step.h"
#include "game/flow/game_managers.h"
#include "game/levels/level_controller.h"
#include "game/saved_progress.h"
#include "game/ui/ui_manager.h"

namespace cagebreak {

// The table is built on the first call and shared afterwards. Its numbers repeat the enumerators'
// values in the header, so the two must change together.
const cb::EnumInfo& EnumInfoOf(LevelType) {
  static const cb::EnumInfo info{"LevelType", {{"Normal", 0}, {"AdditionalBonus", 1}}};
  return info;
}

void Level::Describe(cb::TypeBuilder<Level>& t) {
  CB_FIELD(t, levelType);
  CB_FIELD(t, levelController);
  CB_FIELD(t, enemyMaterial);
  CB_FIELD(t, enemyMeleeMaterial);
  CB_FIELD(t, enemyRocketLauncherMaterial);
  CB_FIELD(t, enemyPeasantMaterial);
  CB_FIELD(t, baseGroundMaterial);
  CB_FIELD(t, groundMaterial);
}

void Chapter::Describe(cb::TypeBuilder<Chapter>& t) { CB_FIELD(t, levels); }

void LevelManager::Describe(cb::TypeBuilder<LevelManager>& t) {
  CB_FIELD(t, chapters);
  CB_FIELD(t, currentChapter);
  CB_FIELD(t, currentLevel);
  CB_FIELD(t, generalLevel);
  CB_FIELD(t, currentLevelController);
  CB_FIELD(t, gameManagers);
  CB_FIELD(t, spawnedLevels);
  t.Operation("SpawnLevelByOrder", &LevelManager::SpawnLevelByOrder);
  t.Operation("NextLevel", &LevelManager::NextLevel);
}

}  // namespace cagebreak

namespace cagebreak {

// The cut increment means small values can stand still: 5 at 10 percent gains 0.5, cut to 0, and
// stays 5, while 25 gains 2 and becomes 27.
float LevelManager::Grow(float value, float percentage) {
  return GrowthStep(value, percentage);
}

// An index outside the chapters counts as a chapter with no levels, so callers need only handle 0.
int32_t LevelManager::LevelCountOfCurrentChapter() const {
  if (currentChapter < 0 || currentChapter >= static_cast<int32_t>(chapters.size())) return 0;
  return static_cast<int32_t>(chapters[static_cast<size_t>(currentChapter)].levels.size());
}

void LevelManager::SpawnLevelByOrder(bool loaded) {
  (void)loaded;
  const int32_t count = LevelCountOfCurrentChapter();
  // Returning here also keeps the clamp below valid, since its upper bound of count - 1 would
  // otherwise be -1, under the lower bound.
  if (count == 0) {
    WarnMissingReference(*this, "chapters[currentChapter].levels");
    return;
  }
  // A saved level index can belong to another chapter than the one the scene starts in (the
  // chapter is not saved): keep it inside this chapter, so one section is always in play.
  currentLevel = std::clamp(currentLevel, 0, count - 1);

  const Chapter& chapter = chapters[static_cast<size_t>(currentChapter)];
  for (int32_t j = 0; j < count; ++j) {
    const Level& level = chapter.levels[static_cast<size_t>(j)];
    cb::Vec3 position;
    // Here currentLevelController is the section placed just before this one, which is how the
    // chain runs end to end. When a level yields no section it stays on the earlier one, so the
    // next level takes the same spawn point.
    if (LevelController* previous = currentLevelController.get()) {
      if (cb::SceneObject* point = previous->newLevelSpawnPoint.get())
        position = point->transform().position();
      else
        WarnMissingReference(*previous, "newLevelSpawnPoint");
    }
    LevelController* section = nullptr;
    if (level.levelController) {
      cb::SceneObject& clone =
          scene().Instantiate(*level.levelController, position, cb::Quat::Identity());
      section = clone.GetComponent<LevelController>();
      if (!section) scene().Destroy(&clone);
    }
    // A missing section keeps its slot, so element j still belongs to level j.
    spawnedLevels.push_back(section);
    if (!section) {
      WarnMissingReference(*this, "chapters[" + std::to_string(currentChapter) + "].levels[" +
                                      std::to_string(j) + "].levelController");
      continue;
    }
    currentLevelController = section;

    // The materials must be in place before LoadLevel, which clones the fighters and dresses them
    // from these fields.
    section->enemyMaterial = level.enemyMaterial;
    section->enemyMeleeMaterial = level.enemyMeleeMaterial;
    section->enemyRocketLauncherMaterial = level.enemyRocketLauncherMaterial;
    section->enemyPeasantMaterial = level.enemyPeasantMaterial;
    for (const cb::Ref<cb::Renderer>& r : section->groundMeshRenderers)
      if (cb::Renderer* renderer = r.get()) renderer->SetMaterial(level.groundMaterial);
    for (const cb::Ref<cb::Renderer>& r : section->baseGroundMeshRenderers)
      if (cb::Renderer* renderer = r.get()) renderer->SetMaterial(level.baseGroundMaterial);

    // The current level's section loads itself when it starts, before its first frame.
    if (j != currentLevel) {
      // Loading comes first because hiding works on fighters that exist only once the section is
      // loaded. The section's own Start later calls LoadLevel again, which then does nothing.
      section->LoadLevel();
      section->DisableSelf(false);
    }
  }
  ShowLevelNumber();
}

void LevelManager::ProgressThroughLevel(bool win, bool callNextLevel) {
  if (win) {
    // In a chapter of three levels, wins at index 0 and 1 advance within it, and a win at index 2
    // takes the other branch.
    if (currentLevel < LevelCountOfCurrentChapter() - 1) {
      ++currentLevel;
      if (GameManagers* hub = gameManagers.get()) {
        // Growth compounds on the current value: 100 at 25 percent becomes 125 after one win, then
        // 156, as 31.25 is cut to 31.
        hub->enemyCurrentDamage = Grow(hub->enemyCurrentDamage, hub->enemyDamageIncreasePercentage);
        hub->enemyCurrentHealth = Grow(hub->enemyCurrentHealth, hub->enemyHealthIncreasePercentage);
        hub->enemyMeleeCurrentDamage = Grow(hub->enemyMeleeCurrentDamage, hub->enemyMeleeDamageIncreasePercentage);
        hub->enemyMeleeCurrentHealth = Grow(hub->enemyMeleeCurrentHealth, hub->enemyMeleeHealthIncreasePercentage);
        hub->enemyRocketLauncherCurrentDamage =
            Grow(hub->enemyRocketLauncherCurrentDamage, hub->enemyRocketLauncherDamageIncreasePercentage);
        hub->enemyRocketLauncherCurrentHealth =
            Grow(hub->enemyRocketLauncherCurrentHealth, hub->enemyRocketLauncherHealthIncreasePercentage);
      } else {
        WarnMissingReference(*this, "gameManagers");
      }
    } else {
      // The chapter's last level: the next chapter, or the first after the last.
      currentChapter = currentChapter + 1 < static_cast<int32_t>(chapters.size()) ? currentChapter + 1 : 0;
      currentLevel = 0;
      // The win screen says it is loading while the next chapter is laid out.
      if (GameManagers* hub = gameManagers.get()) {
        if (UIManager* ui = NeedReference(*hub, hub->uiManager, "uiManager")) {
          if (cb::SceneObject* next = NeedReference(*ui, ui->winScreenButton, "winScreenButton")) next->SetActive(false);
          if (cb::SceneObject* loading = NeedReference(*ui, ui->winScreenLoadingText, "winScreenLoadingText"))
            loading->SetActive(true);
        }
      }
      // The chapter index has already changed, but spawnedLevels holds the old chapter's sections
      // until the routine replaces them.
      StartRoutine(RestartLevels());
    }
  }
  if (callNextLevel) NextLevel(false);
}

// If currentLevel has not moved, the same section is hidden and shown again. An empty slot leaves
// currentLevelController null.
void LevelManager::NextLevel(bool destroy) {
  if (LevelController* current = currentLevelController.get()) current->DisableSelf(destroy);
  if (!spawnedLevels.empty() && currentLevel >= 0 &&
      currentLevel < static_cast<int32_t>(spawnedLevels.size())) {
    currentLevelController = spawnedLevels[static_cast<size_t>(currentLevel)];
    if (LevelController* next = currentLevelController.get()) next->ActivateSelf();
  }
  ShowLevelNumber();
  if (GameManagers* hub = gameManagers.get())
    if (Character* player = hub->PlayerCharacter()) player->UpdateDisplayedHealthRelatedInformation();
}

cb::Routine LevelManager::RestartLevels() {
  co_await cb::WaitForSeconds(0.15f);
  // The wipe precedes the new layout because loading sections restore their fighters from the
  // saved spawn state.
  if (cb::PrefsStore* store = PrefsOf(scene())) store->DeleteAll();  // the whole save goes
  if (GameManagers* hub = gameManagers.get())
    hub->UpdateShopAndPlayerValues(true, false, false);
  else
    WarnMissingReference(*this, "gameManagers");
  for (const cb::Ref<LevelController>& section : spawnedLevels)
    if (LevelController* s = section.get()) s->DisableSelf(true);
  // SpawnLevelByOrder only appends and chains from currentLevelController, so both must be emptied
  // first. Otherwise old slots would shift the level indices and the first section would not start
  // at the origin.
  spawnedLevels.clear();
  currentLevelController = nullptr;
  SpawnLevelByOrder(false);
}

// The result counts from zero: with 5 levels in the first chapter, index 2 of the second gives 5 +
// 2 = 7.
int32_t LevelManager::CurrentGeneralLevel() {
  int32_t sum = 0;
  for (int32_t c = 0; c < currentChapter && c < static_cast<int32_t>(chapters.size()); ++c)
    sum += static_cast<int32_t>(chapters[static_cast<size_t>(c)].levels.size());
  if (currentLevel > 0) sum += currentLevel;
  generalLevel = sum;
  return generalLevel;
}

// Shows the place within the chapter, counted from one, not the number across chapters: index 2
// reads 3.
void LevelManager::ShowLevelNumber() {
  GameManagers* hub = gameManagers.get();
  if (!hub) {
    WarnMissingReference(*this, "gameManagers");
    return;
  }
  if (cb::UIText* hud = hub->levelAmountHUD.get())
    hud->SetText(cb::FormatInt(currentLevel + 1));
  else
    WarnMissingReference(*hub, "levelAmountHUD");
}

// Compares by identity. A null argument matches the first empty slot, if there is one, rather than
// giving -1.
int32_t LevelManager::IndexOf(const LevelController* section) const {
  for (size_t i = 0; i < spawnedLevels.size(); ++i)
    if (spawnedLevels[i].get() == section) return static_cast<int32_t>(i);
  return -1;
}

}  // namespace cagebreak
