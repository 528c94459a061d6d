/*
 * Turns a collision of a fighter's body into the body-hit sound when the body is moving fast
 * enough. Start takes the hub from the character, and OnCollisionEnter then filters the contact by
 * the body's own state, by what was struck and by speed before it asks the hub's SoundManager to
 * play.
 */
#include "game/audio/ragdoll_fall_sound_player.h"

#include "game/audio/sound_manager.h"
#include "game/authoring_warning.h"
#include "game/combat/character.h"
#include "game/combat/combat_layers.h"
#include "game/flow/game_managers.h"

namespace cagebreak {

void RagdollFallSoundPlayer::Describe(cb::TypeBuilder<RagdollFallSoundPlayer>& t) {
  CB_FIELD(t, gameManagers);
  CB_FIELD(t, character);
  CB_FIELD(t, mainCollider);
  CB_FIELD(t, mainBody);
}

void RagdollFallSoundPlayer::Start() {
  if (!character) {
    WarnMissingReference(*this, "character");
    return;
  }
  // Replaces whatever hub the scene had set.
  gameManagers = character->gameManagers;
}

void RagdollFallSoundPlayer::OnCollisionEnter(const cb::Collision& collision) {
  if (!mainCollider) {
    WarnMissingReference(*this, "mainCollider");
    return;
  }
  // A dead fighter's collider is a trigger: the body no longer makes sounds.
  if (mainCollider->isTrigger) return;
  const cb::SceneObject& other = collision.sceneObject();
  if (other.CompareTag("Bullet")) return;
  if (other.layer() == kDeadFighterLayer) return;
  if (!mainBody) {
    WarnMissingReference(*this, "mainBody");
    return;
  }
  if (!gameManagers) {
    WarnMissingReference(*this, "gameManagers");
    return;
  }
  // Both sides are squared speeds: with a threshold of 9, a body at exactly 3 units per second
  // stays silent.
  if (mainBody->velocity().SqrLength() <= gameManagers->minimumHitSoundVelocity) return;
  if (!character) {
    WarnMissingReference(*this, "character");
    return;
  }
  if (SoundManager* sounds = SoundManagerOf(*gameManagers))
    sounds->PlaySound(character.get(), sounds->bodyHit, gameManagers->volumeBodyHit);
}

}  // namespace cagebreak
