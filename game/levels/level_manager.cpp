#include "game/levels/level_manager.h"

#include "engine/core/scene.h"
#include "game/flow/game_managers.h"
#include "game/levels/level_controller.h"

namespace cagebreak {

const cb::EnumInfo& EnumInfoOf(LevelType) {
  static const cb::EnumInfo info{"LevelType", {{"Normal", 0}, {"AdditionalBonus", 1}}};
  return info;
}

void Level::Describe(cb::TypeBuilder<Level>& t) {
  t.Field("levelType", &Level::levelType);
  t.Field("levelController", &Level::levelController);
  t.Field("enemyMaterial", &Level::enemyMaterial);
  t.Field("enemyMeleeMaterial", &Level::enemyMeleeMaterial);
  t.Field("enemyRocketLauncherMaterial", &Level::enemyRocketLauncherMaterial);
  t.Field("enemyPeasantMaterial", &Level::enemyPeasantMaterial);
  t.Field("baseGroundMaterial", &Level::baseGroundMaterial);
  t.Field("groundMaterial", &Level::groundMaterial);
}

void Chapter::Describe(cb::TypeBuilder<Chapter>& t) { t.Field("levels", &Chapter::levels); }

void LevelManager::Describe(cb::TypeBuilder<LevelManager>& t) {
  t.Field("chapters", &LevelManager::chapters);
  t.Field("currentChapter", &LevelManager::currentChapter);
  t.Field("currentLevel", &LevelManager::currentLevel);
  t.Field("generalLevel", &LevelManager::generalLevel);
  t.Field("currentLevelController", &LevelManager::currentLevelController);
  t.Field("gameManagers", &LevelManager::gameManagers);
  t.Field("spawnedLevels", &LevelManager::spawnedLevels);
}

}  // namespace cagebreak
