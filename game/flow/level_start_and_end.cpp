// The frame of a level: StartLevel puts the player into play, EndLevel and the two routines
// end it with the win or lose screen, HealPlayer fills the player's health.
#include <algorithm>

#include "engine/core/scene.h"
#include "game/authoring_warning.h"
#include "game/ai/ai_controller.h"
#include "game/combat/character.h"
#include "game/combat/combat_layers.h"
#include "game/flow/game_events.h"
#include "game/flow/game_managers.h"
#include "game/levels/level_controller.h"
#include "game/levels/level_manager.h"
#include "game/player/player_controller.h"
#include "game/ui/ui_fade_out.h"
#include "game/ui/ui_manager.h"

namespace cagebreak {

namespace {
void MoveToPlayerSpawnPoint(GameManagers& hub, Character& character) {
  LevelManager* levels = hub.levelManager.get();
  LevelController* section = levels ? levels->currentLevelController.get() : nullptr;
  if (!section) {
    WarnMissingReference(levels ? static_cast<const cb::Component&>(*levels) : hub,
                         levels ? "currentLevelController" : "levelManager");
    return;
  }
  if (cb::SceneObject* point = section->playerSpawnPoint.get())
    character.transform().SetPosition(point->transform().position());
  else
    WarnMissingReference(*section, "playerSpawnPoint");
}

int LevelNumber(const GameManagers& hub) {
  return hub.levelManager ? hub.levelManager->currentLevel + 1 : 0;
}
int ChapterIndex(const GameManagers& hub) {
  return hub.levelManager ? hub.levelManager->currentChapter : 0;
}
}  // namespace

const cb::EnumInfo& EnumInfoOf(EndLevelCondition) {
  static const cb::EnumInfo info{"EndLevelCondition", {{"Lose", 0}, {"Win", 1}}};
  return info;
}

// The reverse of the death sequence, in the same terms: alive, body shown and solid, the
// animator back on, the overhead display faded in, and on the player's layer.
void GameManagers::RevivePlayerCharacter(Character& character) {
  character.active = true;
  if (cb::AnimationController* a = character.animator()) {
    a->SetBool("Victory", false);
    a->SetEnabled(true);
  }
  if (cb::RigidBody* body = character.mainBody.get()) body->isKinematic = false;
  if (cb::Collider* c = character.mainCollider.get()) c->isTrigger = false;
  character.ShowBody(true);
  character.StandUp();
  character.ToggleRagdoll(false, cb::Vec3{});
  if (UIFadeOut* canvas = character.characterCanvas.get())
    canvas->Fade(true, 2);
  else
    WarnMissingReference(character, "characterCanvas");
  character.sceneObject().SetLayer(kPlayerLayer);
}

void GameManagers::ReviveAlliesStoppedByWin() {
  for (const cb::Ref<Character>& entry : alliesStoppedByWin_) {
    Character* ally = entry.get();
    if (!ally) continue;
    // Only those still in play: an ally that died or was hidden with its section since stays out.
    const AIController* controller = ally->aiController.get();
    const bool listed =
        controller && std::find(allies.begin(), allies.end(), cb::Ref<cb::SceneObject>(&controller->sceneObject())) != allies.end();
    if (!listed) continue;
    ally->active = true;
    // While it stood still it was renamed a waiting ally every frame; a fighting ally is counted,
    // shields the player and wears its badge only under its own name.
    ally->aiController->sceneObject().SetName("Ally");
    if (cb::AnimationController* a = ally->animator()) a->SetBool("Victory", false);
  }
  alliesStoppedByWin_.clear();
}

void GameManagers::StartLevel(bool won, bool progressThroughLevel) {
  gameInProgress = true;
  Character* character = PlayerCharacter();
  if (character)
    RevivePlayerCharacter(*character);
  else
    WarnMissingReference(*this, "player");
  ReviveAlliesStoppedByWin();

  LevelManager* levels = levelManager.get();
  if (!levels) WarnMissingReference(*this, "levelManager");
  const int chapterBefore = ChapterIndex(*this);
  std::string_view how = "first";
  if (progressThroughLevel && won) {
    how = "next";
    if (levels) levels->ProgressThroughLevel(true, true);
    UpdateShopAndPlayerValues(false, false, false);
    // Not moved: the next section begins where the last one ended; a new chapter's reset puts
    // the player back at the start 0.15 s from now.
  } else if (progressThroughLevel) {
    how = "restart";
    if (levels) levels->ProgressThroughLevel(false, false);
    UpdateShopAndPlayerValues(false, false, true);
    // The section is not reloaded: who was killed stays dead, the survivors keep their state.
    if (character) MoveToPlayerSpawnPoint(*this, *character);
  } else {
    if (levels) levels->SpawnLevelByOrder(false);
    if (character && character->health <= 0) {
      // A save made while the player lay dead: show the saved level and stand up at its start.
      if (levels) levels->ProgressThroughLevel(false, true);
      UpdateShopAndPlayerValues(false, false, true);
      MoveToPlayerSpawnPoint(*this, *character);
    }
  }
  if (ChapterIndex(*this) != chapterBefore) LogChapterChanged(scene(), chapterBefore, ChapterIndex(*this));

  if (cb::ParticleEffect* effect = confetti.get()) {
    effect->sceneObject().SetActive(false);
    effect->Stop();
  } else {
    WarnMissingReference(*this, "confetti");
  }
  if (character) character->UpdateDisplayedHealthRelatedInformation();
  if (PlayerController* controller = player.get())
    for (const cb::Ref<cb::SceneObject>& point : controller->aiFollowPoints) FollowPointNotTaken(point, nullptr);
  LogLevelStarted(scene(), ChapterIndex(*this), LevelNumber(*this), how, Character::FightingAllyCount(*this));
  if (UIManager* ui = NeedReference(*this, uiManager, "uiManager")) ui->SwitchScreen(Screen::Hud, false);
}

void GameManagers::EndLevel(EndLevelCondition condition, float delay) {
  gameInProgress = false;
  if (condition == EndLevelCondition::Win)
    StartRoutine(WinRoutine(delay));
  else if (condition == EndLevelCondition::Lose)
    StartRoutine(LoseRoutine(delay));
}

cb::Routine GameManagers::WinRoutine(float t) {
  LogLevelWon(scene(), ChapterIndex(*this), LevelNumber(*this));
  Character* character = PlayerCharacter();
  if (character) character->active = false;
  if (cb::ParticleEffect* effect = confetti.get()) {
    effect->sceneObject().SetActive(true);
    effect->Play();
  } else {
    WarnMissingReference(*this, "confetti");
  }
  if (character)
    if (cb::AnimationController* a = character->animator()) a->SetBool("Victory", true);
  for (const cb::Ref<cb::SceneObject>& entry : allies) {
    Character* ally = entry ? entry->GetComponent<Character>() : nullptr;
    if (!ally) continue;
    // Only the fighting ones cheer: a waiting ally or a caged prisoner is inactive already and
    // stays as it stands, so that nothing is left to hold it in the pose once it is freed.
    if (!ally->active) continue;
    alliesStoppedByWin_.push_back(ally);
    ally->active = false;
    if (cb::AnimationController* a = ally->animator()) a->SetBool("Victory", true);
  }
  co_await cb::WaitForSeconds(t);
  if (UIManager* ui = NeedReference(*this, uiManager, "uiManager")) ui->SwitchScreen(Screen::WinScreen, false);
  gameInProgress = false;
}

cb::Routine GameManagers::LoseRoutine(float t) {
  LogLevelLost(scene(), ChapterIndex(*this), LevelNumber(*this));
  co_await cb::WaitForSeconds(t);
  if (UIManager* ui = NeedReference(*this, uiManager, "uiManager")) ui->SwitchScreen(Screen::LoseScreen, false);
  gameInProgress = false;
}

void GameManagers::HealPlayer() {
  Character* character = PlayerCharacter();
  if (!character) {
    WarnMissingReference(*this, "player");
    return;
  }
  SetPlayerHealth(playerCurrentHealth);
  RefreshPlayerHealthBar();
}

}  // namespace cagebreak
