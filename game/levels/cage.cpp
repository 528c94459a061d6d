/*
 * Opens the cage and turns its prisoner into a living fighter. OpenCage handles the cage's own
 * parts first, then moves, activates, lists and renames the prisoner, and refreshes the player's
 * display last so that it sees the new list.
 */
#include "game/levels/cage.h"

#include <algorithm>
#include <string>

#include "game/ai/ai_controller.h"
#include "game/authoring_warning.h"
#include "game/combat/character.h"
#include "game/flow/game_managers.h"

namespace cagebreak {

void Cage::Describe(cb::TypeBuilder<Cage>& t) {
  CB_FIELD(t, cageAnimator);
  CB_FIELD(t, prisonerAnimator);
  CB_FIELD(t, prisonerAIController);
  CB_FIELD(t, cageOpenTrigger);
  CB_FIELD(t, cageCollider);
  CB_FIELD(t, aiSpawnPosition);
  t.Operation("OpenCage", &Cage::OpenCage);
}

void Cage::OpenCage() {
  if (cageOpenTrigger) cageOpenTrigger->SetEnabled(false);
  else WarnMissingReference(*this, "cageOpenTrigger");
  if (prisonerAnimator) prisonerAnimator->SetBool("Stopped", false);
  if (cageAnimator) cageAnimator->SetBool("Opened", true);
  if (cageCollider) cageCollider->isTrigger = false;
  // A cage without a prisoner still opens; just the steps for the fighter are skipped.
  if (!prisonerAIController) {
    WarnMissingReference(*this, "prisonerAIController");
    return;
  }
  AIController& prisoner = *prisonerAIController;
  // Placed before the agent is switched on below, so navigation starts from the new spot.
  if (aiSpawnPosition) prisoner.transform().SetPosition(aiSpawnPosition->transform().position());
  if (prisoner.character) prisoner.character->active = true;
  // An Ally prisoner listed itself at its start; a second entry would count it twice.
  GameManagers* hub = prisoner.gameManagers.get();
  const cb::Ref<cb::SceneObject> self(&prisoner.sceneObject());
  // The freed fighter joins the allies whatever its type or name.
  if (hub && std::find(hub->allies.begin(), hub->allies.end(), self) == hub->allies.end())
    hub->allies.push_back(self);
  const std::string& name = prisoner.sceneObject().name();
  // Drops "Deactivated" from the three known names; another name stays as it is.
  if (name == "EnemyDeactivated") prisoner.sceneObject().SetName("Enemy");
  else if (name == "AllyDeactivated") prisoner.sceneObject().SetName("Ally");
  else if (name == "CageGuardianDeactivated") prisoner.sceneObject().SetName("CageGuardian");
  if (prisoner.navigationAgent) prisoner.navigationAgent->SetEnabled(true);
  // The badge over the player shows the freed ally at once, not at the next recount.
  if (hub)
    if (Character* player = hub->PlayerCharacter()) player->UpdateDisplayedHealthRelatedInformation();
}

}  // namespace cagebreak
