/*
 * Runs a fighter's hits, death, overhead display and contacts, for the player and AI fighters
 * alike. Contacts and animation events decide who is struck; damage meant for the player's side
 * goes through DamagePlayerAllies, which picks one fighter, and ends in UpdateHealth. When health
 * runs out, UpdateHealth starts Die or DiePlayer, and both begin with BeginDeath. That clears
 * active, the flag which bars a second death, further contacts and a place among the fighting
 * allies. Tuning values come from the gameManagers hub, and a step whose reference is missing is
 * reported and skipped.
 */
#include "game/combat/character.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#include "engine/core/scene.h"
#include "engine/math/number_text.h"
#include "engine/render/camera.h"
#include "engine/render/camera_shake.h"
#include "game/ai/ai_controller.h"
#include "game/ai/ai_type_table.h"
#include "game/audio/ragdoll_fall_sound_player.h"
#include "game/audio/sound_manager.h"
#include "game/authoring_warning.h"
#include "game/combat/combat_layers.h"
#include "game/combat/coin.h"
#include "game/combat/currency_manager.h"
#include "game/combat/field_of_view.h"
#include "game/flow/game_events.h"
#include "game/flow/game_managers.h"
#include "game/levels/cage.h"
#include "game/levels/level_controller.h"
#include "game/levels/level_manager.h"
#include "game/player/player_controller.h"
#include "game/player/sumo_anim_controller.h"
#include "game/ui/ui_fade_out.h"
#include "game/ui/ui_manager.h"
#include "game/ui/base_shop_panel_controller.h"

namespace cagebreak {

namespace {
// The warning names self, so a caller that plays another fighter's effect passes that fighter, as
// UpdateHealth does with the player.
void PlayEffect(const cb::Component& self, const cb::Ref<cb::ParticleEffect>& effect,
                std::string_view field) {
  if (cb::ParticleEffect* e = NeedReference(self, effect, field)) e->Play();
}

// Every coin is a scene object with a body of its own: a drop beyond this is a slip in the
// tuning, and spawning it would stall the kill while memory runs out.
constexpr int32_t kMaxCoinsPerDrop = 200;

// 200 passes unchanged and 201 becomes 200 with a warning. Zero and negative amounts pass through
// too, and SpawnCoins then drops nothing.
int32_t CappedCoinDrop(const GameManagers& gm, int32_t amount, std::string_view field) {
  if (amount <= kMaxCoinsPerDrop) return amount;
  gm.scene().Service<AuthoringWarnings>().Warn(
      gm, field, "is " + std::to_string(amount) + "; a drop is capped at " + std::to_string(kMaxCoinsPerDrop) +
                     " coins (lower it in the scene)");
  return kMaxCoinsPerDrop;
}
}  // namespace

void Character::Describe(cb::TypeBuilder<Character>& t) {
  CB_FIELD(t, restartTrigger);
  CB_FIELD(t, currentTarget);
  CB_FIELD(t, bulletSpawnPosition);
  CB_FIELD(t, rocketBulletSpawnPosition);
  CB_FIELD(t, sumoAnimController);
  CB_FIELD(t, playerController);
  CB_FIELD(t, aiController);
  CB_FIELD(t, fieldOfView);
  CB_FIELD(t, audioSource);
  CB_FIELD(t, ragdollFallSoundPlayer);
  CB_FIELD(t, gameManagers);
  CB_FIELD(t, enemyCirclePoints);
  CB_FIELD(t, enemyCirclePointParents);
  CB_FIELD(t, originalPosition);
  CB_FIELD(t, meshRenderers);
  CB_FIELD(t, ragdollBodies);
  CB_FIELD(t, ragdollColliders);
  CB_FIELD(t, mainCollider);
  CB_FIELD(t, mainBody);
  CB_FIELD(t, characterCanvas);
  CB_FIELD(t, playerAllyAmountFadeOut);
  CB_FIELD(t, playerAllyAmount);
  CB_FIELD(t, characterHealthBarFadeOut);
  CB_FIELD(t, characterHealthBar);
  CB_FIELD(t, characterHealthBarBackground);
  CB_FIELD(t, popUpFadeOut);
  CB_FIELD(t, popUpText);
  CB_FIELD(t, popUpTextAnimator);
  CB_FIELD(t, muzzleFlash);
  CB_FIELD(t, rocketMuzzleFlash);
  CB_FIELD(t, bloodParticle);
  CB_FIELD(t, deathParticle);
  CB_FIELD(t, active);
  CB_FIELD(t, health);
  // Operations are registered under strings, so renaming a method must leave its string alone or
  // callers that use the name lose it.
  t.Operation("MeleeDamageCurrentTarget", &Character::MeleeDamageCurrentTarget);
  t.Operation("PlayFootstepSound", &Character::PlayFootstepSound);
  t.Operation("SetLayerWeightOn", &Character::SetLayerWeightOn);
  t.Operation("SetLayerWeightOff", &Character::SetLayerWeightOff);
  t.Operation("UpdateDisplayedHealthRelatedInformation",
              &Character::UpdateDisplayedHealthRelatedInformation);
}

// The playerController reference is the whole test. It selects the death routine, the health bar's
// divisor and which contacts count, so an AI fighter must leave it empty.
bool Character::isPlayer() const { return static_cast<bool>(playerController); }

// A missing sumoAnimController is reported, but a controller without an animator gives nullptr
// silently, so callers test the result.
cb::AnimationController* Character::animator() const {
  const SumoAnimController* sumo = NeedReference(*this, sumoAnimController, "sumoAnimController");
  return sumo ? sumo->animator.get() : nullptr;
}

// The player has no AI kind and would read as Enemy here, so code that treats the two differently
// asks isPlayer first.
AIType Character::fighterType() const {
  const AIController* ai = aiController.get();
  return ai ? ai->aiType : AIType::Enemy;
}

// Health --------------------------------------------------------------------------------------

// The type table's maximum health; a character without an AI controller fights as a plain enemy.
float Character::MaximumHealth() const { return Read(*gameManagers, ParametersOf(fighterType()).maximumHealth); }

// Applies one hit and all its side effects. objectToDestroy is the projectile to consume, or
// nullptr for a melee strike, and it also decides the direction of the push. isAlly changes only
// who bleeds: true means an ally took a hit aimed at the player. A damage of 0 still plays the
// reaction and refreshes the displays.
void Character::UpdateHealth(float healthToSubtract, cb::SceneObject* objectToDestroy,
                             bool isAlly) {
  GameManagers* gm = NeedReference(*this, gameManagers, "gameManagers");
  if (!gm) return;
  // Health is not clamped: 10 less 15 leaves -5, hence the <= 0 tests below.
  health -= healthToSubtract;
  // The layer stays at full weight until SetLayerWeightOff(1) is called, which is registered as an
  // operation for that purpose.
  SetLayerWeightOn(1);
  if (cb::AnimationController* a = animator()) a->SetTrigger("TakeHit");

  if (!isPlayer()) {
    // A body can be hit again while it waits to be removed; without the active test each such hit
    // would start another death, with more coins.
    if (health <= 0 && active) {
      // The fighter's parent is what gets destroyed, taking the whole fighter with it; a fighter
      // without a parent destroys its own object.
      cb::SceneObject* body = sceneObject().parent();
      StartRoutine(Die(gm->aiDeathDelay, cb::Vec3::Zero(), body ? body : &sceneObject()));
    }
    // 30 health left of a maximum of 120 fills a quarter of the bar. MaximumHealth reads the hub
    // without a check of its own and relies on the one at the top.
    if (cb::UIImage* bar = NeedReference(*this, characterHealthBar, "characterHealthBar"))
      bar->SetFillAmount(health / MaximumHealth());
  } else {
    // The screen bleeds for every hit the player itself takes (allies soak up the rest).
    if (healthToSubtract > 0 && active) StartRoutine(ShowCameraBlood());
    // Comes after the blood test, which also needs active, so the killing hit still bleeds on the
    // screen before BeginDeath clears the flag.
    if (health <= 0 && active) StartRoutine(DiePlayer(gm->playerDeathDelay, cb::Vec3::Zero()));
    // For the player, playerCurrentHealth serves as the full value: health 50 with a setting of
    // 200 fills 0.25.
    if (cb::UIImage* bar = NeedReference(*this, characterHealthBar, "characterHealthBar"))
      bar->SetFillAmount(health / gm->playerCurrentHealth);
    UpdateBaseShopPanelTexts(*gm);
    if (UIManager* ui = NeedReference(*gm, gm->uiManager, "uiManager")) ui->UpdateStatTexts();
  }

  if (!isAlly) {
    PlayEffect(*this, bloodParticle, "bloodParticle");
  } else if (healthToSubtract != 0 && health > 0) {
    // A hit an ally took for the player bleeds on the player, where the player looks.
    if (Character* player = gm->PlayerCharacter())
      PlayEffect(*player, player->bloodParticle, "bloodParticle");
  }

  if (objectToDestroy) {
    if (!isPlayer()) {
      if (cb::RigidBody* body = NeedReference(*this, mainBody, "mainBody")) {
        // The boss has a push strength of its own; every other kind shares one. The direction is
        // the projectile's forward, read before the projectile is destroyed below.
        const bool boss = fighterType() == AIType::Boss;
        body->AddForce(objectToDestroy->transform().forward() *
                       (boss ? gm->bossBulletImpactPushBack : gm->bulletImpactPushBack));
      }
    }
    // Deactivated first, so the projectile is out of play whenever the destruction itself takes
    // effect.
    objectToDestroy->SetActive(false);
    scene().Destroy(objectToDestroy);
  } else if (!isPlayer()) {
    // A melee strike pushes the fighter back along its own facing.
    if (cb::RigidBody* body = NeedReference(*this, mainBody, "mainBody"))
      body->AddForce(-transform().forward() * gm->bulletImpactPushBack);
  }
}

// One fighter pays for the whole hit: the first fighting ally in list order, or the player when
// there is none. Nothing carries over, so an ally with 5 health absorbs a hit of 20 completely and
// the player loses nothing.
void Character::DamagePlayerAllies(float damage, cb::SceneObject* objectToDestroy) {
  GameManagers* gm = NeedReference(*this, gameManagers, "gameManagers");
  if (!gm) return;
  for (const cb::Ref<cb::SceneObject>& entry : gm->allies) {
    Character* ally = entry ? entry->GetComponent<Character>() : nullptr;
    // The name matters as well as the flag: an ally that is still caged has another name and must
    // not absorb hits. FightingAllyCount uses the same conditions, and the two must agree for the
    // badge to be true.
    if (!ally || entry->name() != "Ally" || !ally->active) continue;
    ally->UpdateHealth(damage, objectToDestroy, true);
    return;
  }
  if (Character* player = gm->PlayerCharacter()) player->UpdateHealth(damage, objectToDestroy, false);
}

// Animation events ----------------------------------------------------------------------------

void Character::MeleeDamageCurrentTarget() {
  // Called at the moment the swing lands. The AI controller has already chosen whom the swing
  // reaches; without a choice the blow does nothing, though the weapon trail below still stops.
  GameManagers* gm = NeedReference(*this, gameManagers, "gameManagers");
  Character* struck = aiController ? aiController->characterToMeleeDamage.get() : nullptr;
  if (gm && struck) {
    // Peasants have their own damage and every other striker uses the melee value, including kinds
    // that normally shoot.
    const float damage = fighterType() == AIType::EnemyPeasant ? gm->enemyPeasantCurrentDamage
                                                               : gm->enemyMeleeCurrentDamage;
    // Whoever was struck, the blow lands on the player's side by the allies-first rule.
    DamagePlayerAllies(damage, nullptr);
    // The one struck now sees all around, so it can notice an attacker behind it. The reaction
    // plays on the one struck even when DamagePlayerAllies charged somebody else.
    if (FieldOfView* view = NeedReference(*struck, struck->fieldOfView, "fieldOfView")) view->viewAngle = 360;
    struck->SetLayerWeightOn(1);
    if (cb::AnimationController* a = struck->animator()) a->SetTrigger("TakeHit");
    if (SoundManager* sounds = SoundManagerOf(*gm))
      sounds->PlaySound(struck, sounds->meleeAttack, gm->volumeMeleeAttack);
  }
  if (aiController && aiController->meleeWeaponTrail) aiController->meleeWeaponTrail->Stop();
}

void Character::PlayFootstepSound(int32_t n) {
  // AI fighters may share the same animation events, but only the player's steps are heard.
  if (!isPlayer()) return;
  GameManagers* gm = NeedReference(*this, gameManagers, "gameManagers");
  if (!gm) return;
  SoundManager* sounds = SoundManagerOf(*gm);
  if (!sounds) return;
  // The clip is the sound manager's field "footstep<n>"; other numbers name no field.
  const auto* clip =
      SoundManager::GetFieldValue<SoundManager::Clip>(*sounds, "footstep" + cb::FormatInt(n));
  if (clip) sounds->PlaySound(this, *clip, gm->volumeFootstep);
}

void Character::SetLayerWeightOn(int32_t layer) {
  if (cb::AnimationController* a = animator()) a->SetLayerWeight(layer, 1);
}

void Character::SetLayerWeightOff(int32_t layer) {
  if (cb::AnimationController* a = animator()) a->SetLayerWeight(layer, 0);
}

// Death ---------------------------------------------------------------------------------------

void Character::SpawnCoins(int coinAmount, cb::Vec3 velocity) {
  // Also catches negative amounts, so a drop setting below zero spawns nothing and needs no hub.
  if (coinAmount <= 0) return;
  GameManagers* gm = NeedReference(*this, gameManagers, "gameManagers");
  if (!gm) return;
  if (!gm->coinParticleTemplate) {
    WarnMissingReference(*gm, "coinParticleTemplate");
    return;
  }
  cb::Random& random = scene().random();
  // Each coin starts one unit above the fighter's position with its own random push, so a drop
  // scatters.
  for (int i = 0; i < coinAmount; ++i) {
    cb::SceneObject& coin = scene().Instantiate(
        *gm->coinParticleTemplate, transform().position() + cb::Vec3{0, 1, 0},
        cb::Quat::Identity());
    // Coins hang under the current section when there is one, so they go when it goes; otherwise
    // they stay without a parent.
    if (gm->levelManager && gm->levelManager->currentLevelController)
      coin.SetParent(&gm->levelManager->currentLevelController->sceneObject(), true);
    if (Coin* c = coin.GetComponent<Coin>()) c->gameManagers = gm;
    // Drawn x, y, z in this order, each in its closed range.
    const float x = random.Range(gm->minimumRandomVelocityX, gm->maximumRandomVelocityX);
    const float y = random.Range(gm->minimumRandomVelocityY, gm->maximumRandomVelocityY);
    const float z = random.Range(gm->minimumRandomVelocityZ, gm->maximumRandomVelocityZ);
    if (cb::RigidBody* body = coin.GetComponent<cb::RigidBody>()) {
      // The random part is added to the common velocity: a draw of (1, 4, -1) with a velocity of
      // (0, 2, 0) pushes with (1, 6, -1).
      body->AddForce(cb::Vec3{x, y, z} + velocity);
      body->AddRelativeTorque(gm->coinStartTorque);
    }
  }
}

// The part of dying that the player and AI fighters share. It must run first in both routines,
// since the steps after it count on the flag, the hidden body and the stopped animator.
void Character::BeginDeath() {
  active = false;
  // The kind as the rest of the game reads it, from the name, before anything renames it.
  LogFighterDied(scene(), isPlayer() ? std::string_view("Player") : std::string_view(sceneObject().name()),
                 transform().position());
  // For an AI fighter the body stays hidden behind the burst; DiePlayer shows it again for the
  // fall.
  ShowBody(false);
  if (cb::AnimationController* a = animator()) a->SetEnabled(false);
  // Kinematic, so the pushes of later hits no longer move the body.
  if (cb::RigidBody* body = NeedReference(*this, mainBody, "mainBody")) body->isKinematic = true;
  // RagdollFallSoundPlayer reads this trigger flag as the sign of a dead fighter and keeps quiet.
  if (cb::Collider* c = NeedReference(*this, mainCollider, "mainCollider")) c->isTrigger = true;
  if (cb::ParticleEffect* effect = NeedReference(*this, deathParticle, "deathParticle")) {
    // The burst's sparks take the body's colour; with no body renderer they keep their own.
    cb::SceneObject* sparks = effect->sceneObject().child(0);
    cb::ParticleEffect* tinted = sparks ? sparks->GetComponent<cb::ParticleEffect>() : nullptr;
    cb::BodyRenderer* body = meshRenderers.empty() ? nullptr : meshRenderers.front().get();
    // The colour is set before Play, so the first sparks already carry it.
    if (tinted && body && body->material()) tinted->startColor = body->material()->color;
    effect->Play();
  }
}

// The AI fighter's death: drop, sound, lists and display first, then a wait, then removal. Without
// a hub the middle part is skipped, but the body is still removed after the delay.
cb::Routine Character::Die(float delay, cb::Vec3 /*force*/,
                           cb::Ref<cb::SceneObject> sceneObjectToDestroy) {
  BeginDeath();
  // The agent must stop, or it would go on steering the dead fighter during the delay.
  if (aiController && aiController->navigationAgent) aiController->navigationAgent->SetEnabled(false);
  sceneObject().SetLayer(kDeadFighterLayer);
  GameManagers* gm = NeedReference(*this, gameManagers, "gameManagers");
  const AIType type = fighterType();
  if (gm) {
    // Allies drop no coins; the boss and the other kinds have separate amounts, each capped.
    if (type == AIType::Boss)
      SpawnCoins(CappedCoinDrop(*gm, gm->bossCoinDropAmount, "bossCoinDropAmount"), gm->coinStartVelocity);
    else if (type != AIType::Ally)
      SpawnCoins(CappedCoinDrop(*gm, gm->enemyCoinDropAmount, "enemyCoinDropAmount"), gm->coinStartVelocity);
    if (SoundManager* sounds = SoundManagerOf(*gm)) {
      if (type == AIType::Boss)
        sounds->PlaySound(this, sounds->bossDie, gm->volumeBossDie);
      else
        sounds->PlaySound(this, sounds->die, gm->volumeDie);
    }
    if (UIFadeOut* canvas = NeedReference(*this, characterCanvas, "characterCanvas"))
      canvas->Fade(false, gm->deathCharacterCanvasFadeOutTime);
    // The lists hold the object carrying the fighter's AI controller.
    auto removeFrom = [this](std::vector<cb::Ref<cb::SceneObject>>& list) {
      if (!aiController) return;
      // Entries are matched by the controller's object, and a fighter that is not in the list
      // leaves it unchanged.
      auto it = std::find(list.begin(), list.end(), cb::Ref<cb::SceneObject>(&aiController->sceneObject()));
      if (it != list.end()) list.erase(it);
    };
    if (type == AIType::Boss) {
      removeFrom(gm->enemies);
      // The boss is dead: the current section's exit opens (false opens it).
      if (LevelManager* levels = gm->levelManager.get())
        if (LevelController* section = levels->currentLevelController.get()) section->ToggleFinishLine(false);
      if (UIFadeOut* bar = NeedReference(*gm, gm->bossHealthFadeOut, "bossHealthFadeOut"))
        bar->Fade(false, gm->deathCharacterCanvasFadeOutTime, false);
    } else if (type == AIType::Ally) {
      removeFrom(gm->allies);
      // Recounted after the removal: with three allies fighting, one death changes the badge to 2,
      // and the last death brings back the player's health bar.
      if (Character* player = gm->PlayerCharacter()) player->UpdateDisplayedHealthRelatedInformation();
      // Frees the ally's follow point by restoring its name, so another ally can reserve it;
      // otherwise it would stay "Taken".
      if (aiController && aiController->currentAllyFollowPoint)
        gm->FollowPointNotTaken(aiController->currentAllyFollowPoint, aiController.get());
    } else {
      removeFrom(gm->enemies);
    }
  }
  co_await cb::WaitForSeconds(delay);
  // The level may have been cleared during the wait, so the handle is tested again before use.
  if (sceneObjectToDestroy) scene().Destroy(sceneObjectToDestroy.get());
}

// Unlike Die, this removes nothing: the player's object stays, falls over in view, and the level
// ends as lost after the delay.
cb::Routine Character::DiePlayer(float delay, cb::Vec3 /*force*/) {
  BeginDeath();
  GameManagers* gm = NeedReference(*this, gameManagers, "gameManagers");
  if (gm) {
    if (SoundManager* sounds = SoundManagerOf(*gm))
      sounds->PlaySound(this, sounds->die, gm->volumeDie);
    if (UIFadeOut* canvas = NeedReference(*this, characterCanvas, "characterCanvas"))
      canvas->Fade(false, gm->deathCharacterCanvasFadeOutTime);
  }
  sceneObject().SetLayer(kDeadFighterLayer);
  // BeginDeath hid the body, and the fall would be invisible without this.
  ShowBody(true);
  // Started as its own routine so that the fall runs during the delay below instead of adding to
  // it.
  StartRoutine(FallOver());
  co_await cb::WaitForSeconds(delay);
  // The hub is read afresh, because the pointer taken before the wait may no longer be good.
  if (gameManagers) gameManagers->EndLevel(EndLevelCondition::Lose, 0);
}

// The model tips over backwards about its feet in a third of a second and lies there; the
// animator is off by then, so nothing else moves it.
cb::Routine Character::FallOver() {
  SumoAnimController* controller = sumoAnimController.get();
  if (!controller) co_return;
  cb::Ref<cb::SceneObject> model(&controller->sceneObject());
  // Saved only when the model is upright. A second fall before StandUp would otherwise record the
  // lying pose as the standing one.
  if (!fallen_) standingModelRotation_ = model->transform().localRotation();
  fallen_ = true;
  const cb::Quat lying = standingModelRotation_ * cb::Quat::Euler(-90, 0, 0);
  constexpr float kFallTime = 0.35f;
  // Clearing fallen_ in StandUp ends the loop at its next test, and so does the loss of the model.
  for (float t = 0; model && fallen_;) {
    // Clamped so that a long frame ends exactly in the lying pose. Halfway, at 0.175 seconds, k is
    // 0.5 and k * k is 0.25, so a quarter of the turn is done.
    t = std::min(kFallTime, t + scene().time().deltaTime());
    const float k = t / kFallTime;
    // Slow at first, then faster, as a body topples.
    model->transform().SetLocalRotation(cb::Nlerp(standingModelRotation_, lying, k * k));
    if (t >= kFallTime) break;
    co_await cb::NextFrame();
  }
}

void Character::StandUp() {
  if (!fallen_) return;
  // Cleared before the rotation is restored, so a fall still under way stops instead of tipping
  // the model again.
  fallen_ = false;
  if (SumoAnimController* controller = sumoAnimController.get())
    controller->transform().SetLocalRotation(standingModelRotation_);
}

// Swaps control between the animated body and the ragdoll. Bones and main body are set to opposite
// states, so just one of them is moved by physics at a time. force reaches every bone when
// switching on and is ignored when switching off.
void Character::ToggleRagdoll(bool toggle, cb::Vec3 force) {
  for (const cb::Ref<cb::RigidBody>& bone : ragdollBodies) {
    if (!bone) continue;
    bone->isKinematic = !toggle;
    if (toggle) bone->AddForce(force);
  }
  for (const cb::Ref<cb::Collider>& shape : ragdollColliders)
    if (shape) shape->isTrigger = !toggle;
  if (cb::AnimationController* a = animator()) a->SetEnabled(!toggle);
  if (cb::RigidBody* body = NeedReference(*this, mainBody, "mainBody")) body->isKinematic = toggle;
  if (cb::Collider* c = NeedReference(*this, mainCollider, "mainCollider")) c->isTrigger = toggle;
}

void Character::ShowBody(bool shown) {
  for (const cb::Ref<cb::BodyRenderer>& r : meshRenderers)
    if (r) r->SetEnabled(shown);
}

void Character::ApplyMaterial(const cb::AssetRef<cb::Material>& materialToApply) {
  for (const cb::Ref<cb::BodyRenderer>& r : meshRenderers)
    if (r) r->SetMaterial(materialToApply);
}

// Overhead UI ---------------------------------------------------------------------------------

int Character::FightingAllyCount(const GameManagers& gm) {
  int count = 0;
  // Empty entries and allies that are dead or not yet freed are passed over, so the count can be
  // smaller than the list.
  for (const cb::Ref<cb::SceneObject>& entry : gm.allies) {
    const Character* ally = entry ? entry->GetComponent<Character>() : nullptr;
    if (ally && entry->name() == "Ally" && ally->active) ++count;
  }
  return count;
}

// Bar and badge take turns: with 0 allies the player's own health bar shows and the badge fades
// out, with 3 the badge reads 3 and the bar fades out, since allies take the hits then.
void Character::UpdateDisplayedHealthRelatedInformation() {
  GameManagers* gm = NeedReference(*this, gameManagers, "gameManagers");
  if (!gm) return;
  const int count = FightingAllyCount(*gm);
  const float t = gm->deathCharacterCanvasFadeOutTime;
  UIFadeOut* bar = NeedReference(*this, characterHealthBarFadeOut, "characterHealthBarFadeOut");
  UIFadeOut* badge = NeedReference(*this, playerAllyAmountFadeOut, "playerAllyAmountFadeOut");
  if (bar) bar->Fade(count == 0, t, false);
  if (cb::UIText* text = NeedReference(*this, playerAllyAmount, "playerAllyAmount"))
    text->SetText(cb::FormatInt(count));
  if (badge) badge->Fade(count > 0, t, false);
}

cb::Routine Character::ShowCameraBlood() {
  GameManagers* gm = NeedReference(*this, gameManagers, "gameManagers");
  if (!gm) co_return;
  // Held as a handle, not a pointer, because it is used again after the wait.
  cb::Ref<UIFadeOut> blood = gm->cameraBlood;
  if (!blood) {
    WarnMissingReference(*gm, "cameraBlood");
    co_return;
  }
  blood->Fade(true, gm->cameraBloodFadeInTime, false);
  // The animator is optional: without it the overlay still fades in and out, and no warning is
  // given.
  if (cb::AnimationController* a = gm->cameraBloodAnimator.get()) a->SetTrigger("Activate");
  co_await cb::WaitForSeconds(gm->cameraBloodFadeOutDelay);
  // Both handles are tested after the wait, since the scene may have dropped either one meanwhile.
  cb::Ref<GameManagers> hub = gameManagers;
  if (blood && hub) blood->Fade(false, hub->cameraBloodFadeOutTime, false);
}

void Character::ShowPopUpText(cb::Color textColor, const std::string& text,
                              const cb::AssetRef<cb::FontAsset>& textFont) {
  if (cb::UIText* label = NeedReference(*this, popUpText, "popUpText")) {
    label->color = textColor;
    label->SetText(text);
    label->font = textFont;
  }
  // Triggered after the label is filled in, so the animation starts with the new text.
  if (cb::AnimationController* a = NeedReference(*this, popUpTextAnimator, "popUpTextAnimator"))
    a->SetTrigger("Activate");
}

// Frame work ----------------------------------------------------------------------------------

void Character::FollowCirclePointParents() {
  // Most fighters hold no ring: their position is not worked out for nothing every frame.
  if (enemyCirclePointParents.empty()) return;
  const cb::Vec3 here = transform().position();
  for (const cb::Ref<cb::SceneObject>& holder : enemyCirclePointParents)
    if (holder) holder->transform().SetPosition(here);
}

void Character::Start() {
  FollowCirclePointParents();
  // Marks where the fighter began; a patrol measures its random offsets from this spot, so it must
  // not follow the fighter in Update.
  if (originalPosition) originalPosition->transform().SetPosition(transform().position());
}

void Character::Update() { FollowCirclePointParents(); }

void Character::LateUpdate() {
  // Every handle resolved once: each fighter runs this every frame.
  const GameManagers* hub = gameManagers.get();
  // Each lookup depends on the one before, so a missing hub or canvas ends as a null camera and a
  // single test covers all three.
  UIFadeOut* canvas = hub ? characterCanvas.get() : nullptr;
  const cb::Camera* camera = canvas ? hub->mainCamera.get() : nullptr;
  if (!camera) return;
  // A billboard: the canvas faces the way the camera looks, parallel to the view plane. This is
  // Transform::LookAtOffset(camera forward) to the bit, with the look rotation (the costly part)
  // kept for as long as the direction keeps its bits: the camera mostly holds its turn, and a
  // small move of the fighter seldom changes how the direction rounds.
  cb::Transform& t = canvas->transform();
  const cb::Vec3 here = t.position();
  // (p + forward) - p, not forward: the sum rounds, and the turn must be LookAtOffset's.
  const cb::Vec3 direction = (here + camera->transform().forward()) - here;
  // The limit is on the squared length, so it stands for a length of about 0.000001.
  if (direction.SqrLength() < 1e-12f) return;  // LookAt leaves a (nearly) zero direction alone
  // Compares bits, not values: 0.0 and -0.0 count as different, which costs one extra calculation
  // but never keeps a rotation made from other bits.
  if (!canvasLookKnown_ || std::memcmp(&direction, &canvasLookDirection_, sizeof direction) != 0) {
    canvasLook_ = cb::Quat::LookRotation(direction);
    canvasLookDirection_ = direction;
    canvasLookKnown_ = true;
  }
  // Written every frame even when the direction is unchanged, since a turning parent would carry
  // the canvas round with it.
  t.SetRotation(canvasLook_);
}

// Contacts ------------------------------------------------------------------------------------

void Character::OnTriggerEnter(cb::Collider& other) {
  // A dead fighter waiting for removal neither stops bullets nor opens anything.
  if (!active) return;
  cb::SceneObject& o = other.sceneObject();
  if (o.CompareTag("Bullet")) {
    OnBulletContact(o);
  } else if (o.CompareTag("Cage")) {
    if (!isPlayer()) return;
    GameManagers* gm = NeedReference(*this, gameManagers, "gameManagers");
    if (!gm) return;
    // The volume sits on the cage's own object or on one of its children.
    if (Cage* cage = o.GetComponentInParent<Cage>()) cage->OpenCage();
    ShowPopUpText(gm->cageTextColor, "+1", gm->cageTextFont);
    if (SoundManager* sounds = SoundManagerOf(*gm))
      sounds->PlaySound(this, sounds->openCage, gm->volumeOpenCage);
  } else if (o.CompareTag("BossDoor")) {
    if (isPlayer()) OnBossDoorContact(o);
  }
}

void Character::OnBulletContact(cb::SceneObject& bullet) {
  GameManagers* gm = NeedReference(*this, gameManagers, "gameManagers");
  if (!gm) return;
  // The projectile's object is named after its shooter, so the name alone decides who is hurt and
  // by how much.
  const std::string& shooter = bullet.name();
  cb::SceneObject* projectile = bullet.parent();  // the projectile's root

  // Bullets that reach the player are charged to the allies first. Rockets are not handled here:
  // Bullet applies their damage when they explode.
  if (isPlayer()) {
    if (shooter == "Enemy")
      DamagePlayerAllies(gm->enemyCurrentDamage, projectile);
    else if (shooter == "Boss")
      DamagePlayerAllies(gm->bossCurrentDamage, projectile);
    return;
  }

  if (fighterType() == AIType::Ally) {
    // Allies take no damage from projectiles; their leader turns to look all around.
    if (Character* player = gm->PlayerCharacter())
      if (FieldOfView* view = NeedReference(*player, player->fieldOfView, "fieldOfView"))
        view->viewAngle = 360;
    return;
  }
  if (shooter == "Player") {
    if (FieldOfView* view = NeedReference(*this, fieldOfView, "fieldOfView")) view->viewAngle = 360;
    float damage = gm->playerCurrentDamage;
    cb::Color color = gm->damageTextNonCriticalColor;
    // A setting of 5 makes one hit in five critical. With a damage of 10 and a critical bonus of
    // 15, that hit takes 25, shakes the camera and shows in the critical colour.
    if (scene().random().Range(0, gm->playerRandomCriticalProbability) == 0) {
      damage += gm->playerCriticalDamage;
      if (cb::CameraImpulseSource* shake =
              NeedReference(*gm, gm->cameraImpulseSource, "cameraImpulseSource"))
        shake->GenerateImpulse(gm->cameraShakeImpulseForce);
      color = gm->damageTextCriticalColor;
    }
    ShowPopUpText(color, "-" + cb::FormatFloat(damage), gm->damageTextFont);
    UpdateHealth(damage, projectile, false);
  } else if (shooter == "Ally") {
    // An ally's hit alerts the fighter just as the player's does, but it has a fixed damage, no
    // critical roll and no pop-up.
    if (FieldOfView* view = NeedReference(*this, fieldOfView, "fieldOfView")) view->viewAngle = 360;
    UpdateHealth(gm->allyDamage, projectile, false);
  }
  // Enemies do not hurt enemies; other names hurt no one.
}

void Character::OnBossDoorContact(cb::SceneObject& door) {
  cb::SceneObject* first = door.child(0);
  cb::AnimationController* doorAnimator =
      first ? first->GetComponent<cb::AnimationController>() : nullptr;
  // Clearing this flag after opening makes every later contact return here, so the gate opens and
  // sounds once per unlocking.
  if (!doorAnimator || !doorAnimator->GetBool("Opennable")) return;
  GameManagers* gm = NeedReference(*this, gameManagers, "gameManagers");
  if (!gm) return;
  if (SoundManager* sounds = SoundManagerOf(*gm))
    sounds->PlaySound(this, sounds->bossGateOpen, gm->volumeBossGateOpen);
  doorAnimator->SetBool("Openned", true);
  doorAnimator->SetBool("Opennable", false);
}

void Character::OnCollisionEnter(const cb::Collision& collision) {
  cb::SceneObject& o = collision.sceneObject();
  // A dead player collects nothing, so coins that roll against the fallen body stay where they
  // are.
  if (!o.CompareTag("Coin") || !isPlayer() || !active) return;
  GameManagers* gm = NeedReference(*this, gameManagers, "gameManagers");
  if (!gm) return;
  if (CurrencyManager* currency = NeedReference(*gm, gm->currencyManager, "currencyManager")) currency->AddCoins(1);
  if (SoundManager* sounds = SoundManagerOf(*gm))
    sounds->PlaySound(this, sounds->pickUpCoin, gm->volumePickUpCoin);
  // Logged before the coin is destroyed, while its position can still be read.
  LogCoinCollected(scene(), o.transform().position());
  scene().Destroy(&o);
}

}  // namespace cagebreak
