/*
 * Gives level code its reach into a fighter's AI fields, its Character, the win screen and the
 * saved progress. AI fields are found by name and value type through one template that the typed
 * functions wrap, while Character members go through CharacterOf. A fighter lacking the field or
 * component makes a setter do nothing and a getter return null or nullopt. Nothing is cached here,
 * so each call searches again.
 */
#include "game/levels/level_seams.h"

#include "engine/app/prefs_service.h"
#include "engine/core/component.h"
#include "game/authoring_warning.h"
#include "game/combat/character.h"
#include "game/combat/combat_layers.h"
#include "game/combat/combat_seams.h"
#include "game/flow/game_managers.h"
#include "game/ui/ui_fade_out.h"
#include "game/ui/ui_manager.h"

namespace cagebreak {

cb::PrefsStore* PrefsOf(cb::Scene& scene) {
  cb::PrefsService* prefs = scene.FindService<cb::PrefsService>();
  // The service can be there with no store attached, so both are tested before its store is handed
  // out.
  return prefs && prefs->attached() ? &prefs->store() : nullptr;
}

namespace {
// The first component on the fighter's object that has the field with that value type.
template <class V>
V* AIControllerField(const cb::SceneObject& fighter, std::string_view name) {
  // Destroyed components may still be in the list and are passed over. A field of the right name
  // but another type does not match, and the search goes on.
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
  // A field that exists but is unset returns null here. The agent on the fighter's own object is
  // used only when no component has the field.
  if (auto* field = AIControllerField<cb::Ref<cb::NavAgent>>(fighter, "navigationAgent"))
    return field->get();
  return fighter.GetComponent<cb::NavAgent>();
}

cb::SceneObject* FighterPart(cb::SceneObject& fighter, std::string_view field) {
  auto* part = AIControllerField<cb::Ref<cb::SceneObject>>(fighter, field);
  // Null covers both a name no component has and a reference left unset, so callers cannot tell
  // the two apart.
  return part ? part->get() : nullptr;
}

void ShowWinScreenLoading(GameManagers& gameManagers) {
  UIManager* ui = gameManagers.uiManager.get();
  if (!ui) {
    WarnMissingReference(gameManagers, "uiManager");
    return;
  }
  // Button and text are handled separately: with the button missing, a warning is given and the
  // loading text still appears.
  if (cb::SceneObject* button = ui->winScreenButton.get()) {
    button->SetActive(false);
  } else {
    WarnMissingReference(*ui, "winScreenButton");
  }
  if (cb::SceneObject* loading = ui->winScreenLoadingText.get()) {
    loading->SetActive(true);
  } else {
    WarnMissingReference(*ui, "winScreenLoadingText");
  }
}

// Character ---------------------------------------------------------------------------------

namespace {
Character* CharacterOf(const cb::SceneObject& fighter) { return fighter.GetComponent<Character>(); }
}  // namespace

void SetFighterActive(cb::SceneObject& fighter, bool active) {
  if (Character* c = CharacterOf(fighter)) c->active = active;
}

// Death moves a fighter to the dead layer for good; `active` is no test, since a fighter that
// has not started yet (a hidden section's) is not active either.
bool FighterAlive(const cb::SceneObject& fighter) {
  return !fighter.destroyed() && fighter.layer() != kDeadFighterLayer;
}

void ShowFighterBody(cb::SceneObject& fighter, bool shown) {
  // Only the renderers are switched, so the object keeps its active state; empty entries in the
  // list are skipped.
  if (Character* c = CharacterOf(fighter))
    for (const cb::Ref<cb::BodyRenderer>& r : c->meshRenderers)
      if (cb::BodyRenderer* renderer = r.get()) renderer->SetEnabled(shown);
}

void SetFighterStopped(cb::SceneObject& fighter, bool stopped) {
  if (Character* c = CharacterOf(fighter))
    if (cb::AnimationController* animator = c->animator()) animator->SetBool("Stopped", stopped);
}

void ApplyFighterMaterial(cb::SceneObject& fighter, const cb::AssetRef<cb::Material>& material) {
  if (Character* c = CharacterOf(fighter)) c->ApplyMaterial(material);
}

UIFadeOut* FighterCanvas(cb::SceneObject& fighter) {
  Character* c = CharacterOf(fighter);
  return c ? c->characterCanvas.get() : nullptr;
}

// Player character --------------------------------------------------------------------------

void RefreshPlayerOverhead(GameManagers& gameManagers) {
  if (Character* player = PlayerCharacter(gameManagers)) player->UpdateDisplayedHealthRelatedInformation();
}

}  // namespace cagebreak
