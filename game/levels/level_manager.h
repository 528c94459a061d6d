#pragma once
// Chapters and levels. A chapter is an ordered list of levels; each level names the template
// of one level section and the materials that dress it. When a chapter begins every section of
// it is cloned at once, end to end, and loaded; only the current level's section keeps its
// fighters in play. Winning advances the current level and makes the enemies stronger; winning
// a chapter's last level wipes the save, resets all progress and lays out the next chapter
// (after the last, the first again) from the origin.
#include <cstdint>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/template_asset.h"
#include "engine/mesh/material.h"

namespace cagebreak {

class GameManagers;
class LevelController;

// Nothing in the game reads the kind yet; it is set per level for the designers.
enum class LevelType : int32_t { Normal = 0, AdditionalBonus = 1 };
const cb::EnumInfo& EnumInfoOf(LevelType);

struct Level {
  CB_RECORD(Level)
  LevelType levelType = LevelType::Normal;
  // The section template; its root carries the LevelController.
  cb::AssetRef<cb::TemplateAsset> levelController;
  // Copied into the section, which dresses its fighters with them.
  cb::AssetRef<cb::Material> enemyMaterial;
  cb::AssetRef<cb::Material> enemyMeleeMaterial;
  cb::AssetRef<cb::Material> enemyRocketLauncherMaterial;
  cb::AssetRef<cb::Material> enemyPeasantMaterial;
  cb::AssetRef<cb::Material> baseGroundMaterial;  // on the section's baseGroundMeshRenderers
  cb::AssetRef<cb::Material> groundMaterial;      // on its groundMeshRenderers
};

struct Chapter {
  CB_RECORD(Chapter)
  std::vector<Level> levels;  // in play order
};

class LevelManager : public cb::Component {
  CB_COMPONENT(LevelManager, cb::Component)
 public:
  std::vector<Chapter> chapters;  // in play order
  int32_t currentChapter = 0;     // not saved: a restarted game resumes in the scene's chapter
  int32_t currentLevel = 0;       // within the chapter, and the index into spawnedLevels; saved
  int32_t generalLevel = 0;       // where CurrentGeneralLevel leaves its result
  // The active section. Every section sets it when it loads; none before the first chapter.
  cb::Ref<LevelController> currentLevelController;
  cb::Ref<GameManagers> gameManagers;
  std::vector<cb::Ref<LevelController>> spawnedLevels;  // this chapter's sections, in order

  // Clones and dresses every section of the current chapter end to end, each at the previous
  // one's newLevelSpawnPoint (the first at the origin); all but the current level's are loaded
  // and hidden at once, the current one loads itself when it starts. The flag has no effect.
  void SpawnLevelByOrder(bool loaded);
  // After a win: the next level, with stronger enemies, or at a chapter's end the next
  // chapter afresh. Then, if asked, moves play to the current level's section.
  void ProgressThroughLevel(bool win, bool callNextLevel);
  // Hides (and with `destroy` removes) the current section and shows currentLevel's.
  void NextLevel(bool destroy);
  // Starts the current chapter afresh, 0.15 s after it is started: save wiped, progress reset,
  // sections destroyed and laid out again from the origin.
  cb::Routine RestartLevels();
  // The level number counted across chapters; also left in generalLevel.
  int32_t CurrentGeneralLevel();
  // Where `section` stands in spawnedLevels (its level index), or -1 when it is not there.
  int32_t IndexOf(const LevelController* section) const;

  // One level won: v grows by v x p / 100, the increment cut toward zero (in floats).
  static float Grow(float value, float percentage);

 private:
  void ShowLevelNumber();
  int32_t LevelCountOfCurrentChapter() const;
};

}  // namespace cagebreak
