#include "game/levels/level_controller.h"

#include "engine/core/scene.h"
#include "game/flow/game_managers.h"

namespace cagebreak {

void LevelController::Describe(cb::TypeBuilder<LevelController>& t) {
  t.Field("gameManagers", &LevelController::gameManagers);
  t.Field("allowedToLoadLevel", &LevelController::allowedToLoadLevel);
  t.Field("hasBoss", &LevelController::hasBoss);
  t.Field("smallCubeHolder", &LevelController::smallCubeHolder);
  t.Field("shortRectangleHolder", &LevelController::shortRectangleHolder);
  t.Field("longRectangleHolder", &LevelController::longRectangleHolder);
  t.Field("wallHolder", &LevelController::wallHolder);
  t.Field("cageSpawnHolder", &LevelController::cageSpawnHolder);
  t.Field("allySpawnHolder", &LevelController::allySpawnHolder);
  t.Field("enemySpawnHolder", &LevelController::enemySpawnHolder);
  t.Field("enemyRocketLauncherSpawnHolder", &LevelController::enemyRocketLauncherSpawnHolder);
  t.Field("enemyFrozenRocketLauncherSpawnHolder", &LevelController::enemyFrozenRocketLauncherSpawnHolder);
  t.Field("enemyMeleeSpawnHolder", &LevelController::enemyMeleeSpawnHolder);
  t.Field("enemyPeasantSpawnHolder", &LevelController::enemyPeasantSpawnHolder);
  t.Field("enemyPatrolSpawnHolder", &LevelController::enemyPatrolSpawnHolder);
  t.Field("baseShopSpawnHolder", &LevelController::baseShopSpawnHolder);
  t.Field("gangShopSpawnHolder", &LevelController::gangShopSpawnHolder);
  t.Field("bossSpawnHolder", &LevelController::bossSpawnHolder);
  t.Field("randomTypeSpawnHolder", &LevelController::randomTypeSpawnHolder);
  t.Field("newLevelSpawnPoint", &LevelController::newLevelSpawnPoint);
  t.Field("playerSpawnPoint", &LevelController::playerSpawnPoint);
  t.Field("doorParticle", &LevelController::doorParticle);
  t.Field("doorBarrier", &LevelController::doorBarrier);
  t.Field("baseDoorParticle", &LevelController::baseDoorParticle);
  t.Field("baseDoorBarrier", &LevelController::baseDoorBarrier);
  t.Field("enemyMaterial", &LevelController::enemyMaterial);
  t.Field("enemyMeleeMaterial", &LevelController::enemyMeleeMaterial);
  t.Field("enemyRocketLauncherMaterial", &LevelController::enemyRocketLauncherMaterial);
  t.Field("enemyPeasantMaterial", &LevelController::enemyPeasantMaterial);
  t.Field("groundMeshRenderers", &LevelController::groundMeshRenderers);
  t.Field("baseGroundMeshRenderers", &LevelController::baseGroundMeshRenderers);
  t.Field("baseShop", &LevelController::baseShop);
  t.Field("gangShop", &LevelController::gangShop);
  t.Field("cage", &LevelController::cage);
  t.Field("ai", &LevelController::ai);
}

}  // namespace cagebreak
