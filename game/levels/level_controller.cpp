/*
 * Brings one section to life, and later hides, shows or removes it. Start runs LoadLevel, which
 * fills the markers under the section's holders: cages and shops first, then the navigation mesh,
 * then the fighters, which the save can restore or leave out. InstantiateObjects notes its
 * fighters in their markers' SpawnPosition, and DisableSelf, ActivateSelf and BossAlive work from
 * those records. The hub's ally and enemy lists are shared with the rest of the game, so hiding
 * takes fighters out and showing puts them back. A living boss keeps the exit shut.
 */
#include "game/levels/level_controller.h"

#include <algorithm>
#include <string>

#include "engine/core/scene.h"
#include "engine/core/template_asset.h"
#include "engine/nav/nav_agent.h"
#include "game/ai/ai_controller.h"
#include "game/authoring_warning.h"
#include "game/combat/character.h"
#include "game/combat/combat_layers.h"
#include "game/flow/game_managers.h"
#include "game/levels/boss_spawnpoint_parameters.h"
#include "game/levels/level_manager.h"
#include "game/levels/nav_builder.h"
#include "game/levels/random_ai_type_spawnholder.h"
#include "game/levels/spawn_position.h"
#include "game/saved_progress.h"
#include "game/ui/ui_fade_out.h"

namespace cagebreak {

void LevelController::Describe(cb::TypeBuilder<LevelController>& t) {
  CB_FIELD(t, gameManagers);
  CB_FIELD(t, allowedToLoadLevel);
  CB_FIELD(t, hasBoss);
  CB_FIELD(t, smallCubeHolder);
  CB_FIELD(t, shortRectangleHolder);
  CB_FIELD(t, longRectangleHolder);
  CB_FIELD(t, wallHolder);
  CB_FIELD(t, cageSpawnHolder);
  CB_FIELD(t, allySpawnHolder);
  CB_FIELD(t, enemySpawnHolder);
  CB_FIELD(t, enemyRocketLauncherSpawnHolder);
  CB_FIELD(t, enemyFrozenRocketLauncherSpawnHolder);
  CB_FIELD(t, enemyMeleeSpawnHolder);
  CB_FIELD(t, enemyPeasantSpawnHolder);
  CB_FIELD(t, enemyPatrolSpawnHolder);
  CB_FIELD(t, baseShopSpawnHolder);
  CB_FIELD(t, gangShopSpawnHolder);
  CB_FIELD(t, bossSpawnHolder);
  CB_FIELD(t, randomTypeSpawnHolder);
  CB_FIELD(t, newLevelSpawnPoint);
  CB_FIELD(t, playerSpawnPoint);
  CB_FIELD(t, doorParticle);
  CB_FIELD(t, doorBarrier);
  CB_FIELD(t, baseDoorParticle);
  CB_FIELD(t, baseDoorBarrier);
  CB_FIELD(t, enemyMaterial);
  CB_FIELD(t, enemyMeleeMaterial);
  CB_FIELD(t, enemyRocketLauncherMaterial);
  CB_FIELD(t, enemyPeasantMaterial);
  CB_FIELD(t, groundMeshRenderers);
  CB_FIELD(t, baseGroundMeshRenderers);
  CB_FIELD(t, baseShop);
  CB_FIELD(t, gangShop);
  CB_FIELD(t, cage);
  CB_FIELD(t, ai);
  // The text is the name the method is registered under, apart from its C++ name, so a renamed
  // method does not change it.
  t.Operation("LoadLevel", &LevelController::LoadLevel);
  t.Operation("DisableSelf", &LevelController::DisableSelf);
  t.Operation("ActivateSelf", &LevelController::ActivateSelf);
  t.Operation("ToggleFinishLine", &LevelController::ToggleFinishLine);
  t.Operation("ToggleBaseDoor", &LevelController::ToggleBaseDoor);
}

namespace {
// The AI fighters of each holder, in the order they are spawned (the save relies on it only
// through the holder names, but the fighters' creation order follows this table).
struct AIHolder {
  // A pointer to member, so one constant table serves every section; LoadLevel applies it to its
  // own object.
  cb::Ref<cb::SceneObject> LevelController::*holder;
  AIType type;
  bool canCirclePlayer;
};
// Keep a single Boss row: LoadLevel takes the result of that row alone to decide on the exit, and
// a second one would overwrite it.
constexpr AIHolder kAIHolders[] = {
    {&LevelController::allySpawnHolder, AIType::Ally, true},
    {&LevelController::enemySpawnHolder, AIType::Enemy, true},
    {&LevelController::enemyRocketLauncherSpawnHolder, AIType::EnemyRocketLauncher, false},
    {&LevelController::enemyFrozenRocketLauncherSpawnHolder, AIType::EnemyRocketLauncher, false},
    {&LevelController::enemyMeleeSpawnHolder, AIType::EnemyPatrolMelee, true},
    {&LevelController::enemyPeasantSpawnHolder, AIType::EnemyPeasant, true},
    {&LevelController::enemyPatrolSpawnHolder, AIType::EnemyPatrol, true},
    {&LevelController::bossSpawnHolder, AIType::Boss, true},
};

// The third child of an AI root carries the AI controller.
constexpr int kFighterChild = 2;

// The hub's lists hold the object carrying the fighter's AI controller.
void RemoveFrom(std::vector<cb::Ref<cb::SceneObject>>& list, const AIController& fighter) {
  // Compares by object, so a fighter that is not in the list leaves it unchanged.
  std::erase_if(list, [&](const cb::Ref<cb::SceneObject>& e) { return e.get() == &fighter.sceneObject(); });
}
void AddOnce(std::vector<cb::Ref<cb::SceneObject>>& list, AIController& fighter) {
  cb::SceneObject& object = fighter.sceneObject();
  // A fighter that started while its section was hidden has already entered the list itself.
  if (std::none_of(list.begin(), list.end(), [&](const cb::Ref<cb::SceneObject>& e) { return e.get() == &object; }))
    list.push_back(object);
}

// The fighter's Character: its body, its overhead display and whether it is in combat. A
// fighter without one skips those steps.
Character* CharacterOf(const AIController& fighter) { return fighter.character.get(); }

void ShowBody(const AIController& fighter, bool shown) {
  if (Character* c = CharacterOf(fighter)) c->ShowBody(shown);
}

void SetStopped(const AIController& fighter, bool stopped) {
  if (Character* c = CharacterOf(fighter))
    if (cb::AnimationController* animator = c->animator()) animator->SetBool("Stopped", stopped);
}

void ApplyMaterial(const AIController& fighter, const cb::AssetRef<cb::Material>& material) {
  if (Character* c = CharacterOf(fighter)) c->ApplyMaterial(material);
}

UIFadeOut* CanvasOf(const AIController& fighter) {
  Character* c = CharacterOf(fighter);
  return c ? c->characterCanvas.get() : nullptr;
}
}  // namespace

void LevelController::Start() { LoadLevel(); }

// The number compared with the saved "CurrentLevel". It is -1 without a hub or level manager,
// which matches no section number, so fighters then spawn as new.
int32_t LevelController::SectionIndex() const {
  const LevelManager* manager = gameManagers ? gameManagers->levelManager.get() : nullptr;
  return manager ? manager->IndexOf(this) : -1;
}

// Works once: the flag tested first is cleared at the end, so a later call does nothing. Without a
// hub the section still fills, but no navigation mesh is built here and no hub values are set.
void LevelController::LoadLevel() {
  if (!allowedToLoadLevel) return;
  // The reference may be unset; the hub is then looked up by its object name.
  if (!gameManagers)
    if (cb::SceneObject* hub = scene().Find("GameManagers")) gameManagers = hub->GetComponent<GameManagers>();
  GameManagers* hub = gameManagers.get();
  if (!hub) WarnMissingReference(*this, "gameManagers");

  if (hub) {
    // From here on SaveGame has a section to save; while this pointer is null it writes nothing.
    if (LevelManager* manager = hub->levelManager.get())
      manager->currentLevelController = this;
    else
      WarnMissingReference(*hub, "levelManager");
  }

  InstantiateObjects(cageSpawnHolder.get(), cage);
  InstantiateObjects(baseShopSpawnHolder.get(), baseShop);
  InstantiateObjects(gangShopSpawnHolder.get(), gangShop);

  // The mesh is rebuilt with the cages and shops in place and before any fighter exists.
  if (hub) {
    if (NavBuilder* nav = hub->navBuilder.get())
      nav->Build();
    else
      WarnMissingReference(*hub, "navBuilder");
  }

  // The layer goes to the parent of the barrier's object, not to the barrier itself.
  if (cb::Collider* door = doorBarrier.get()) {
    if (cb::SceneObject* doorParent = door->sceneObject().parent()) doorParent->SetLayer(kWallLayer);
  } else {
    WarnMissingReference(*this, "doorBarrier");
  }
  MoveWallsToWallLayer();

  bool bossPlaced = false;
  for (const AIHolder& row : kAIHolders) {
    // True only if a boss was placed on a marker that carries boss parameters; the other rows
    // return false.
    const bool placed = InstantiateObjects((this->*row.holder).get(), ai, row.type, row.canCirclePlayer);
    if (row.type == AIType::Boss) bossPlaced = placed;
  }
  // The exit stays closed only while a boss of this section lives.
  ToggleFinishLine(bossPlaced);

  // These fighters do not consult the save: each load of the section draws their types anew.
  InstantiateRandomTypes(randomTypeSpawnHolder.get(), ai);
  // Deleted only after the whole table has been spawned, since each holder's pass reads the key;
  // removed earlier, it would be lost on the holders still to come.
  if (cb::PrefsStore* store = PrefsOf(scene())) store->DeleteKey("SpawnEnemiesOverride");
  allowedToLoadLevel = false;
}

// Goes two levels down: each wall's first child groups its pieces, and the pieces get the layer. A
// wall without children is skipped.
void LevelController::MoveWallsToWallLayer() {
  cb::SceneObject* holder = wallHolder.get();
  if (!holder) return;
  for (cb::SceneObject* wall : holder->children()) {
    cb::SceneObject* pieces = wall->child(0);
    if (!pieces) continue;
    for (cb::SceneObject* piece : pieces->children()) piece->SetLayer(kWallLayer);
  }
}

// For cages and shops: one clone per marker, at the marker's pose and as its child, with no look
// at the save.
void LevelController::InstantiateObjects(cb::SceneObject* spawnHolder,
                                         const cb::AssetRef<cb::TemplateAsset>& objectToInstantiate) {
  if (!spawnHolder || !objectToInstantiate) return;
  // Copy the list: each clone becomes a child of a marker, not of the holder, but the markers
  // are read before anything is added anywhere.
  const std::vector<cb::SceneObject*> markers = spawnHolder->children();
  for (cb::SceneObject* marker : markers)
    scene().Instantiate(*objectToInstantiate, marker->transform().position(), marker->transform().rotation(), marker);
}

// Each marker meets one of three cases. Say section 3 was saved with a "SpawnEnemy" key for marker
// 0 and none for marker 1: loading section 3 restores the fighter at 0 and leaves 1 empty, while
// loading section 4 fills both with new fighters. Returns whether a boss with parameters was
// placed.
bool LevelController::InstantiateObjects(cb::SceneObject* spawnHolder,
                                         const cb::AssetRef<cb::TemplateAsset>& objectToInstantiate, AIType aiType,
                                         bool canCirclePlayer) {
  if (!spawnHolder || !objectToInstantiate) return false;
  GameManagers* hub = gameManagers.get();
  const cb::PrefsStore* store = PrefsOf(scene());
  auto has = [&](const std::string& key) { return store && store->HasKey(key); };

  // The holder's name and the marker's position among its children form the save keys, so renaming
  // a holder or reordering its markers detaches existing saves. Two holders of one name would
  // share their keys.
  const std::string& prefix = spawnHolder->name();
  const int32_t sectionIndex = SectionIndex();
  const int32_t savedLevel = store ? store->GetInt("CurrentLevel") : 0;
  // Without a store the saved level counts as 0, so this is true for section 0 even though nothing
  // was saved. The key tests below tell the two apart: they all fail without a store, and the
  // fighters spawn as new.
  const bool savedHere = savedLevel == sectionIndex;
  bool bossFlag = false;

  const std::vector<cb::SceneObject*> markers = spawnHolder->children();
  // Markers without a record are skipped but still counted, because SaveCharacter's index also
  // runs over all the holder's children.
  for (size_t m = 0; m < markers.size(); ++m) {
    cb::SceneObject& marker = *markers[m];
    SpawnPosition* record = marker.GetComponent<SpawnPosition>();
    if (!record) continue;  // not an AI marker
    const BossSpawnpointParameters* boss = marker.GetComponent<BossSpawnpointParameters>();
    const std::string i = std::to_string(m);
    const cb::Vec3 position = marker.transform().position();
    const cb::Quat rotation = marker.transform().rotation();

    AIController* fighter = nullptr;
    if (has(prefix + "SpawnEnemy" + i) && savedHere) {
      // This very section was saved, and a fighter was alive at this marker.
      fighter = InstantiateAI(objectToInstantiate, position, rotation, &marker, aiType, canCirclePlayer);
      // The X key stands for all three, which SaveCharacter writes together and only for recruited
      // allies. Enemies therefore come back at their markers, not where they stood.
      if (fighter && has(prefix + "EnemyPositionX" + i))
        fighter->transform().SetPosition({store->GetFloat(prefix + "EnemyPositionX" + i),
                                          store->GetFloat(prefix + "EnemyPositionY" + i),
                                          store->GetFloat(prefix + "EnemyPositionZ" + i)});
      // Has to follow InstantiateAI, which sets every ally to inactive.
      if (fighter && aiType == AIType::Ally && has(prefix + "Active" + i)) {
        // A recruited ally comes back recruited.
        if (Character* c = CharacterOf(*fighter)) c->active = true;
        fighter->sceneObject().SetName("Ally");
      }
    } else if (has("CurrentLevel") && !has("SpawnEnemiesOverride") && savedHere) {
      // Saved here without a fighter: the one at this marker had died before the save.
    } else {
      fighter = InstantiateAI(objectToInstantiate, position, rotation, &marker, aiType, canCirclePlayer);
    }

    // The hub holds one pair of boss values, so with several boss markers the last one placed sets
    // them.
    if (boss && fighter && aiType == AIType::Boss) {
      if (hub) {
        hub->bossCurrentDamage = boss->damage;
        hub->bossCurrentHealth = boss->health;
      }
      bossFlag = true;
    }
    // This link is how the section finds the fighter again; one without it would not be hidden,
    // shown or counted as a living boss.
    if (fighter) record->aiController = fighter;
  }
  // Once per holder, after its last marker, so the player's display reflects the fighters just
  // placed.
  if (hub)
    if (Character* player = hub->PlayerCharacter()) player->UpdateDisplayedHealthRelatedInformation();
  return bossFlag;
}

// Finds the controller on the root's third child. A template of another shape is warned about and
// its clone destroyed, so no half-usable object stays under the marker; callers must handle the
// null.
AIController* LevelController::FighterOf(cb::SceneObject& root) {
  cb::SceneObject* third = root.child(kFighterChild);
  AIController* fighter = third ? third->GetComponent<AIController>() : nullptr;
  if (!fighter) {
    WarnMissingReference(*this, "ai (its root needs a third child carrying the AIController)");
    scene().Destroy(&root);
  }
  return fighter;
}

// Places a fighter, dresses it for its type and only then switches its agent on. Null means that
// nothing was left in the scene.
AIController* LevelController::InstantiateAI(const cb::AssetRef<cb::TemplateAsset>& objectToInstantiate,
                                             cb::Vec3 position, cb::Quat rotation, cb::SceneObject* parent,
                                             AIType aiType, bool canCirclePlayer) {
  if (!objectToInstantiate) return nullptr;
  AIController* fighter = PlaceFighter(objectToInstantiate, position, rotation, parent, aiType, canCirclePlayer);
  if (!fighter) return nullptr;
  GameManagers* hub = gameManagers.get();
  // Patrol fighters and bosses get no material here and keep the template's look.
  switch (aiType) {
    case AIType::Ally:
      // An ally waiting to be recruited.
      if (Character* c = CharacterOf(*fighter)) c->active = false;
      if (hub) ApplyMaterial(*fighter, hub->deactivatedAllyMaterial);
      break;
    case AIType::Enemy: ApplyMaterial(*fighter, enemyMaterial); break;
    case AIType::EnemyMelee:
    case AIType::EnemyPatrolMelee: ApplyMaterial(*fighter, enemyMeleeMaterial); break;
    case AIType::EnemyPeasant: ApplyMaterial(*fighter, enemyPeasantMaterial); break;
    case AIType::EnemyRocketLauncher:
    case AIType::EnemyPatrolRocketLauncher: ApplyMaterial(*fighter, enemyRocketLauncherMaterial); break;
    case AIType::EnemyPatrol:
    case AIType::Boss: break;
  }
  if (cb::NavAgent* agent = fighter->navigationAgent.get()) agent->SetEnabled(true);
  return fighter;
}

// Does the part that listed and random fighters share, and returns with the agent still off: the
// caller must enable it, or the fighter cannot navigate.
AIController* LevelController::PlaceFighter(const cb::AssetRef<cb::TemplateAsset>& objectToInstantiate,
                                            cb::Vec3 position, cb::Quat rotation, cb::SceneObject* parent,
                                            AIType aiType, bool canCirclePlayer) {
  AIController* fighter = FighterOf(scene().Instantiate(*objectToInstantiate, position, rotation, parent));
  if (!fighter) return nullptr;
  // The agent is off while the fighter is put in place, so it does not snap to the mesh first.
  if (cb::NavAgent* agent = fighter->navigationAgent.get()) agent->SetEnabled(false);
  // Removes any offset the template gives the fighter below its root, so it stands exactly at the
  // marker.
  fighter->transform().SetLocalPosition(cb::Vec3::Zero());
  fighter->aiType = aiType;
  fighter->canCirclePlayer = canCirclePlayer;
  return fighter;
}

// Fills each marker with one type drawn from its own list. It uses PlaceFighter directly, so no
// material is set by type and an ally is not made inactive here.
void LevelController::InstantiateRandomTypes(cb::SceneObject* spawnHolder,
                                             const cb::AssetRef<cb::TemplateAsset>& objectToInstantiate) {
  if (!spawnHolder || !objectToInstantiate) return;
  const std::vector<cb::SceneObject*> markers = spawnHolder->children();
  for (cb::SceneObject* marker : markers) {
    const RandomAITypeSpawnholder* choices = marker->GetComponent<RandomAITypeSpawnholder>();
    // An empty list is skipped, since there would be no index to draw.
    if (!choices || choices->randomTypesToChooseFrom.empty()) continue;
    const std::vector<AIType>& types = choices->randomTypesToChooseFrom;
    // With three types the index must be 0, 1 or 2, so this relies on Range leaving out its upper
    // bound.
    const AIType type = types[static_cast<size_t>(scene().random().Range(0, static_cast<int>(types.size())))];
    AIController* fighter = PlaceFighter(objectToInstantiate, marker->transform().position(),
                                         marker->transform().rotation(), marker, type,
                                         type != AIType::EnemyPatrolRocketLauncher);
    if (!fighter) continue;
    if (cb::NavAgent* agent = fighter->navigationAgent.get()) agent->SetEnabled(true);
  }
}

// Every marker fighter of the section: a marker whose first child is an AI root and whose
// record names a fighter that still exists (a dead and removed one does not).
template <class F>
void LevelController::ForEachMarkerFighter(F visit) {
  // Both child lists are copied, so a visit may change the hierarchy without upsetting the loops.
  // Holders must be direct children of the section; deeper ones are not reached.
  const std::vector<cb::SceneObject*> holders = sceneObject().children();
  for (cb::SceneObject* holder : holders) {
    const std::vector<cb::SceneObject*> markers = holder->children();
    for (cb::SceneObject* marker : markers) {
      // Only the first child is examined, so the AI root must come before anything else put under
      // the marker.
      cb::SceneObject* root = marker->child(0);
      if (!root || !root->CompareTag("AI")) continue;
      const SpawnPosition* record = marker->GetComponent<SpawnPosition>();
      if (!record) continue;
      if (AIController* fighter = record->aiController.get()) visit(*fighter);
    }
  }
}

// Hides the section's fighters and shuts its exit. Without `destroy` the section object itself
// stays active and ActivateSelf can bring the fighters back; with it the whole section goes.
void LevelController::DisableSelf(bool destroy) {
  GameManagers* hub = gameManagers.get();
  ForEachMarkerFighter([&](AIController& fighter) {
    if (hub) {
      // Removed from both lists, because a fighter's type does not tell which one holds it: a
      // freed prisoner is listed as an ally whatever its type.
      RemoveFrom(hub->allies, fighter);
      RemoveFrom(hub->enemies, fighter);
    }
    ShowBody(fighter, false);
    SetStopped(fighter, true);
    fighter.sceneObject().SetName("AllyDeactivated");
    // Has to come before the fighter is deactivated, as only a canvas still active in the scene is
    // faded.
    if (UIFadeOut* canvas = CanvasOf(fighter))
      if (canvas->sceneObject().activeInHierarchy() && hub) canvas->Fade(false, hub->deathCharacterCanvasFadeOutTime);
    fighter.HideWeapons();
    fighter.sceneObject().SetActive(false);
  });
  ToggleFinishLine(true);
  if (destroy) {
    // Deactivated first, so the section is out of play whenever the removal itself takes effect.
    sceneObject().SetActive(false);
    scene().Destroy(&sceneObject());
  }
}

// Undoes the hiding: fighters become active, return to the hub's lists by type and show their
// bodies. Allies keep their stopped animation and faded canvas here; only the others have both
// reset.
void LevelController::ActivateSelf() {
  GameManagers* hub = gameManagers.get();
  ForEachMarkerFighter([&](AIController& fighter) {
    fighter.sceneObject().SetActive(true);
    if (fighter.aiType != AIType::Ally) {
      if (hub) AddOnce(hub->enemies, fighter);
      SetStopped(fighter, false);
      if (UIFadeOut* canvas = CanvasOf(fighter))
        if (hub) canvas->Fade(true, hub->deathCharacterCanvasFadeOutTime);
    } else if (hub) {
      AddOnce(hub->allies, fighter);
    }
    ShowBody(fighter, true);
  });
  // Worked out afresh, since DisableSelf shut the door: a section whose boss has died opens again,
  // one whose boss lives stays shut.
  ToggleFinishLine(BossAlive());
  sceneObject().SetActive(true);
}

// A boss placed on this section's boss markers that has not died: its record still names it
// and it has not gone to the dead fighters' layer.
bool LevelController::BossAlive() const {
  // A section without a boss holder counts as having no boss, which opens its exit.
  const cb::SceneObject* holder = bossSpawnHolder.get();
  if (!holder) return false;
  for (const cb::SceneObject* marker : holder->children())
    if (const SpawnPosition* record = marker->GetComponent<SpawnPosition>())
      // Death moves a fighter to the dead layer for good; its character's `active` is no
      // test, since a fighter that has not started yet (a hidden section's) is not active either.
      if (const AIController* boss = record->aiController.get())
        if (boss->sceneObject().layer() != kDeadFighterLayer) return true;
  return false;
}

// True shuts the exit: the particles play and the barrier turns solid. False opens it. Both parts
// are needed, and if either is missing neither changes and no warning is given, so the look and
// the barrier cannot disagree.
void LevelController::ToggleFinishLine(bool toggle) {
  cb::ParticleEffect* particle = doorParticle.get();
  cb::Collider* barrier = doorBarrier.get();
  if (!particle || !barrier) return;
  if (toggle) {
    particle->Play(true);
    barrier->isTrigger = false;
  } else {
    // Emission stops; what is already out runs to the end of its life.
    particle->Stop(true, cb::StopBehavior::StopEmitting);
    barrier->isTrigger = true;
  }
}

// The same for the base door, where true also means shut, but a missing part is warned about.
void LevelController::ToggleBaseDoor(bool toggle) {
  cb::ParticleEffect* particle = baseDoorParticle.get();
  cb::Collider* barrier = baseDoorBarrier.get();
  if (!particle || !barrier) {
    WarnMissingReference(*this, particle ? "baseDoorBarrier" : "baseDoorParticle");
    return;
  }
  if (toggle) {
    particle->Play(true);
    barrier->isTrigger = false;
  } else {
    // Unlike the exit's, these particles vanish at once, so nothing lingers in the open doorway.
    particle->Stop(true, cb::StopBehavior::StopEmittingAndClear);
    barrier->isTrigger = true;
  }
}

}  // namespace cagebreak
