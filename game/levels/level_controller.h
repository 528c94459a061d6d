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
#include <cstdint>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/template_asset.h"
#include "engine/fx/particle_effect.h"
#include "engine/mesh/material.h"
#include "engine/mesh/renderer.h"
#include "engine/physics/collider.h"
#include "game/ai/ai_type.h"

namespace cagebreak {

class AIController;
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

  void Start() override;  // loads, before the section's first frame

  // Populates the section once: cages and shops, the navigation mesh, the wall layer, the
  // fighters holder by holder, the exit, the random-type fighters. A second call does nothing.
  void LoadLevel();
  // A clone of the template on every marker of the holder, as the marker's child.
  void InstantiateObjects(cb::SceneObject* spawnHolder, const cb::AssetRef<cb::TemplateAsset>& objectToInstantiate);
  // An AI fighter on every marker of the holder, honouring the saved spawn state of this
  // section; true when a boss was placed.
  bool InstantiateObjects(cb::SceneObject* spawnHolder, const cb::AssetRef<cb::TemplateAsset>& objectToInstantiate,
                          AIType aiType, bool canCirclePlayer);
  // Clones and prepares one fighter; returns its AI controller (nullptr, and nothing left in
  // the scene, when the template's third child carries none).
  AIController* InstantiateAI(const cb::AssetRef<cb::TemplateAsset>& objectToInstantiate, cb::Vec3 position,
                              cb::Quat rotation, cb::SceneObject* parent, AIType aiType, bool canCirclePlayer);
  // A fighter of a type drawn from each marker's list. These are not recorded on the markers,
  // so hiding and showing the section leaves them in play.
  void InstantiateRandomTypes(cb::SceneObject* spawnHolder, const cb::AssetRef<cb::TemplateAsset>& objectToInstantiate);

  // Hides the marker fighters (out of the hub's lists, deactivated) and closes the exit; with
  // `destroy` the section goes too.
  void DisableSelf(bool destroy);
  // Shows the surviving marker fighters again and sets the exit: closed while a boss placed on
  // this section's boss markers lives, open otherwise.
  void ActivateSelf();
  // true closes the exit door (solid, its effect playing), false opens it (a trigger volume).
  void ToggleFinishLine(bool toggle);
  // The same for the door of the player's base; opening it clears its effect at once.
  void ToggleBaseDoor(bool toggle);

 private:
  // Clones the template at the place as a fighter of `aiType`, at its root's origin, with its
  // navigation agent switched off (the caller dresses it and switches the agent back on).
  AIController* PlaceFighter(const cb::AssetRef<cb::TemplateAsset>& objectToInstantiate, cb::Vec3 position,
                             cb::Quat rotation, cb::SceneObject* parent, AIType aiType, bool canCirclePlayer);
  template <class F>
  void ForEachMarkerFighter(F visit);
  // The AI controller on the third child of a freshly cloned AI root; without one the clone
  // goes again, with one warning.
  AIController* FighterOf(cb::SceneObject& root);
  bool BossAlive() const;
  void MoveWallsToWallLayer();
  int32_t SectionIndex() const;
};

}  // namespace cagebreak
