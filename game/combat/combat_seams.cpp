/*
 * Free functions that link a fighter to its AI controller and to the coins, cages, levels and UI
 * around it. Those about the AI controller look up its fields by name and type at run time through
 * two templates, so a renamed field still compiles but is no longer found, and the call quietly
 * does nothing or returns an empty result. The others start from the game hub or a scene object
 * and pass the call on. They keep no state here, and a missing link ends the call, in some cases
 * with an authoring warning.
 */
#include "game/combat/combat_seams.h"

#include <string_view>

#include "engine/anim/animation_controller.h"
#include "engine/fx/particle_effect.h"
#include "engine/nav/nav_agent.h"
#include "game/ai/ai_controller.h"
#include "game/authoring_warning.h"
#include "game/combat/character.h"
#include "game/combat/coin.h"
#include "game/combat/currency_manager.h"
#include "game/flow/game_managers.h"
#include "game/levels/cage.h"
#include "game/levels/level_controller.h"
#include "game/levels/level_manager.h"
#include "game/ui/ui_manager.h"
#include "game/ui/ui_seams.h"

namespace cagebreak {

namespace {
// The first field named `name` holding a V among the components of `holder`.
template <class V>
V* FieldOn(cb::SceneObject& holder, std::string_view name) {
  for (const auto& c : holder.components())
    if (!c->destroyed())
      if (V* v = cb::FieldByName<V>(*c, name)) return v;
  return nullptr;
}

// The result points into the live component, so callers can write through it as well as read. It
// is null for the player, whose `aiController` is not set, and also when no component has a
// matching field.
template <class V>
V* AIControllerField(const Character& character, std::string_view name) {
  cb::SceneObject* holder = character.aiController.get();
  return holder ? FieldOn<V>(*holder, name) : nullptr;
}
}  // namespace

std::optional<AIType> AITypeOf(const Character& character) {
  if (const AIType* type = AIControllerField<AIType>(character, "aiType")) return *type;
  return std::nullopt;
}

// Null means either that there is no such field or that no victim is set; callers can't tell the
// two apart.
Character* CharacterToMeleeDamage(const Character& character) {
  auto* victim = AIControllerField<cb::Ref<Character>>(character, "characterToMeleeDamage");
  return victim ? victim->get() : nullptr;
}

void SetCharacterToMeleeDamage(const Character& character, Character* victim) {
  if (auto* field = AIControllerField<cb::Ref<Character>>(character, "characterToMeleeDamage"))
    *field = victim;
}

void PlayMeleeWeaponTrail(const Character& character) {
  auto* trail = AIControllerField<cb::Ref<cb::ParticleEffect>>(character, "meleeWeaponTrail");
  // Two checks are needed: the first that the field exists, the second that a particle effect is
  // assigned to it.
  if (trail && *trail) (*trail)->Play();
}

void StopMeleeWeaponTrail(const Character& character) {
  auto* trail = AIControllerField<cb::Ref<cb::ParticleEffect>>(character, "meleeWeaponTrail");
  if (trail && *trail) (*trail)->Stop();
}

void DisableNavigationAgent(const Character& character) {
  auto* agent = AIControllerField<cb::Ref<cb::NavAgent>>(character, "navigationAgent");
  if (agent && *agent) (*agent)->SetEnabled(false);
}

// Does nothing if no point is held, so a second call after the reference has been cleared is
// harmless.
void ReleaseAllyFollowPoint(const Character& character) {
  auto* point = AIControllerField<cb::Ref<cb::SceneObject>>(character, "currentAllyFollowPoint");
  if (!point || !*point) return;
  AIController* ai = character.aiController->GetComponent<AIController>();
  if (ai && character.gameManagers) {
    character.gameManagers->FollowPointNotTaken(ai->currentAllyFollowPoint, ai);
  } else {
    // A controller of another type with the same field: free the point the same way.
    (*point)->SetName("AllyFollowPoint");
    *point = nullptr;
  }
}

Character* PlayerCharacter(const GameManagers& gameManagers) {
  return gameManagers.player ? gameManagers.player->GetComponent<Character>() : nullptr;
}

Character* CharacterOfListEntry(const cb::Ref<cb::SceneObject>& entry) {
  return entry ? entry->GetComponent<Character>() : nullptr;
}

void AddCoins(const GameManagers& gameManagers, int coins) {
  if (CurrencyManager* currency = gameManagers.currencyManager.get()) {
    currency->AddCoins(coins);
  } else {
    // Without a currency manager the coins are not credited anywhere; the warning is the only
    // trace.
    WarnMissingReference(gameManagers, "currencyManager");
  }
}

// Needed before the coin's magnet can work: `Coin::OnTriggerStay` only warns and returns while its
// hub is unset.
void GiveCoinItsHub(cb::SceneObject& coin, GameManagers& gameManagers) {
  if (Coin* c = coin.GetComponent<Coin>()) c->gameManagers = &gameManagers;
}

void OpenCage(cb::SceneObject& cageTrigger) {
  // The volume sits on the cage's own object or on one of its children.
  if (Cage* cage = cageTrigger.GetComponentInParent<Cage>()) cage->OpenCage();
}

void UpdateStatTexts(const GameManagers& gameManagers) {
  if (UIManager* ui = gameManagers.uiManager.get()) {
    ui->UpdateStatTexts();
  } else {
    WarnMissingReference(gameManagers, "uiManager");
  }
}

void UpdateShopTexts(const GameManagers& gameManagers) {
  // The base shop panel's UpdateTexts, reached by name until the panel's type lands.
  if (const UIManager* ui = gameManagers.uiManager.get())
    if (cb::SceneObject* panel = ui->baseShopPanelController.get()) CallPanelUpdateTexts(*panel);
}

void EndLevelLost(GameManagers& gameManagers) { gameManagers.EndLevel(EndLevelCondition::Lose, 0); }

void OpenFinishLine(GameManagers& gameManagers) {
  // The boss is dead: the current section's exit opens (false opens it).
  LevelManager* levels = gameManagers.levelManager.get();
  // Unlike the coin and stat text calls, a missing level manager or current section is passed over
  // without a warning.
  if (!levels) return;
  if (LevelController* section = levels->currentLevelController.get()) section->ToggleFinishLine(false);
}

cb::AnimationController* CameraBloodAnimator(const GameManagers& gameManagers) {
  return gameManagers.cameraBloodAnimator.get();
}

}  // namespace cagebreak
