#pragma once
// One level section: a piece of the world cloned from a level's template by the level manager.
// Under its spawn holders (direct children) sit empty spawn markers (their children). When the
// section loads it clones its cages and shops onto their markers, has the navigation mesh
// rebuilt, puts its walls on the wall layer and clones an AI fighter onto every AI marker,
// typed by the holder it sits under, dressed with the section's materials and, after a reload,
// restored from the saved spawn state. A loaded section can be hidden (its fighters leave the
// hub's lists and vanish) and shown again, and opens and closes its exit and base doors.
//
// A holder's object name is the prefix of its markers' saved-state keys, so the AI holders are
// named "AllySpawnHolder", "EnemySpawnHolder", "EnemyRocketLauncherSpawnHolder",
// "EnemyFrozenRocketLauncherSpawnHolder", "EnemyMeleeSpawnHolder", "EnemyPeasantSpawnHolder"
// and "BossSpawnHolder" in the section templates.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/template_asset.h"
#include "engine/fx/particle_effect.h"
#include "engine/mesh/material.h"
#include "engine/mesh/renderer.h"
#include "engine/physics/collider.h"

namespace cagebreak {

class GameManagers;

class LevelController : public cb::Component {
  CB_COMPONENT(LevelController, cb::Component)
 public:
  cb::Ref<GameManagers> gameManagers;  // found by the object name "GameManagers" when unset
  bool allowedToLoadLevel = true;      // a section loads once
  bool hasBoss = false;
  cb::Ref<cb::SceneObject> smallCubeHolder;
  cb::Ref<cb::SceneObject> shortRectangleHolder;
  cb::Ref<cb::SceneObject> longRectangleHolder;
  // Each child holds, as its first child, a group whose children are the wall pieces.
  cb::Ref<cb::SceneObject> wallHolder;
  cb::Ref<cb::SceneObject> cageSpawnHolder;
  cb::Ref<cb::SceneObject> allySpawnHolder;  // allies waiting to be recruited
  cb::Ref<cb::SceneObject> enemySpawnHolder;
  cb::Ref<cb::SceneObject> enemyRocketLauncherSpawnHolder;
  cb::Ref<cb::SceneObject> enemyFrozenRocketLauncherSpawnHolder;
  cb::Ref<cb::SceneObject> enemyMeleeSpawnHolder;  // spawned as patrolling melee fighters
  cb::Ref<cb::SceneObject> enemyPeasantSpawnHolder;
  cb::Ref<cb::SceneObject> enemyPatrolSpawnHolder;
  cb::Ref<cb::SceneObject> baseShopSpawnHolder;
  cb::Ref<cb::SceneObject> gangShopSpawnHolder;
  cb::Ref<cb::SceneObject> bossSpawnHolder;
  cb::Ref<cb::SceneObject> randomTypeSpawnHolder;  // its markers draw a random AI type
  cb::Ref<cb::SceneObject> newLevelSpawnPoint;     // where the chapter's next section goes
  cb::Ref<cb::SceneObject> playerSpawnPoint;       // where a restarted level puts the player
  cb::Ref<cb::ParticleEffect> doorParticle;  // plays while the exit is closed
  cb::Ref<cb::Collider> doorBarrier;         // the exit: solid when closed, a trigger when open
  cb::Ref<cb::ParticleEffect> baseDoorParticle;
  cb::Ref<cb::Collider> baseDoorBarrier;
  // Copied from the level by the level manager; put on the fighters this section spawns.
  cb::AssetRef<cb::Material> enemyMaterial;
  cb::AssetRef<cb::Material> enemyMeleeMaterial;
  cb::AssetRef<cb::Material> enemyRocketLauncherMaterial;
  cb::AssetRef<cb::Material> enemyPeasantMaterial;
  std::vector<cb::Ref<cb::Renderer>> groundMeshRenderers;      // take the level's ground material
  std::vector<cb::Ref<cb::Renderer>> baseGroundMeshRenderers;  // and its base ground material
  cb::AssetRef<cb::TemplateAsset> baseShop;
  cb::AssetRef<cb::TemplateAsset> gangShop;
  cb::AssetRef<cb::TemplateAsset> cage;
  cb::AssetRef<cb::TemplateAsset> ai;  // the AI fighter template (the AI root)
};

}  // namespace cagebreak
