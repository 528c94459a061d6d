#include "game/levels/level_seams.h"

#include "engine/app/prefs_service.h"
#include "engine/core/component.h"
#include "game/flow/game_managers.h"

namespace cagebreak {

cb::PrefsStore* PrefsOf(cb::Scene& scene) {
  cb::PrefsService* prefs = scene.FindService<cb::PrefsService>();
  return prefs && prefs->attached() ? &prefs->store() : nullptr;
}

namespace {
// The first component on the fighter's object that has the field with that value type.
template <class V>
V* AIControllerField(const cb::SceneObject& fighter, std::string_view name) {
  for (const auto& c : fighter.components())
    if (!c->destroyed())
      if (V* v = cb::FieldByName<V>(*c, name)) return v;
  return nullptr;
}
}  // namespace

std::optional<AIType> FighterType(const cb::SceneObject& fighter) {
  if (const AIType* type = AIControllerField<AIType>(fighter, "aiType")) return *type;
  return std::nullopt;
}

void SetFighterType(cb::SceneObject& fighter, AIType type) {
  if (AIType* field = AIControllerField<AIType>(fighter, "aiType")) *field = type;
}

void SetCanCirclePlayer(cb::SceneObject& fighter, bool canCirclePlayer) {
  if (bool* field = AIControllerField<bool>(fighter, "canCirclePlayer")) *field = canCirclePlayer;
}

cb::NavAgent* FighterNavigationAgent(cb::SceneObject& fighter) {
  if (auto* field = AIControllerField<cb::Ref<cb::NavAgent>>(fighter, "navigationAgent"))
    return field->get();
  return fighter.GetComponent<cb::NavAgent>();
}

cb::SceneObject* FighterPart(cb::SceneObject& fighter, std::string_view field) {
  auto* part = AIControllerField<cb::Ref<cb::SceneObject>>(fighter, field);
  return part ? part->get() : nullptr;
}

// Filled by the UI manager's part (its win screen objects do not exist yet).
void ShowWinScreenLoading(GameManagers& gameManagers) { (void)gameManagers; }

// Filled when the Character is in the game. Until then a fighter shows no Character state:
// it counts as active while it exists.
void SetFighterActive(cb::SceneObject& fighter, bool active) { (void)fighter, (void)active; }
bool FighterActive(const cb::SceneObject& fighter) { return !fighter.destroyed(); }
void ShowFighterBody(cb::SceneObject& fighter, bool shown) { (void)fighter, (void)shown; }
void SetFighterStopped(cb::SceneObject& fighter, bool stopped) { (void)fighter, (void)stopped; }
void ApplyFighterMaterial(cb::SceneObject& fighter, const cb::AssetRef<cb::Material>& material) {
  (void)fighter, (void)material;
}
UIFadeOut* FighterCanvas(cb::SceneObject& fighter) {
  (void)fighter;
  return nullptr;
}

// Filled when the player's Character is in the game.
void RefreshPlayerOverhead(GameManagers& gameManagers) { (void)gameManagers; }

}  // namespace cagebreak
