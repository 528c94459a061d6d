/*
 * Plays a sound effect by cloning the template object, setting up its SoundSource and starting it.
 * Callers reach the manager through SoundManagerOf, pick one of its clips and a volume from the
 * hub, and call PlaySound, which keeps no record of the objects it makes. Its own gameManagers
 * reference serves only the pitch variation, so a sound still plays without it.
 */
#include "game/audio/sound_manager.h"

#include "engine/audio/sound_source.h"
#include "engine/core/scene.h"
#include "game/authoring_warning.h"
#include "game/combat/character.h"
#include "game/flow/game_managers.h"

namespace cagebreak {

void SoundManager::Describe(cb::TypeBuilder<SoundManager>& t) {
  CB_FIELD(t, gameManagers);
  CB_FIELD(t, openCage);
  CB_FIELD(t, pickUpCoin);
  CB_FIELD(t, playerShoot);
  CB_FIELD(t, bossShoot);
  CB_FIELD(t, enemyShoot);
  CB_FIELD(t, allyShoot);
  CB_FIELD(t, meleeAttack);
  CB_FIELD(t, meleeSwoosh);
  CB_FIELD(t, rocketLauncherShoot);
  CB_FIELD(t, rocketLauncherFly);
  CB_FIELD(t, rocketLauncherExplode);
  // Character::PlayFootstepSound finds these two by the names "footstep1" and "footstep2" at run
  // time, so a rename would silence steps with no compile error.
  CB_FIELD(t, footstep1);
  CB_FIELD(t, footstep2);
  CB_FIELD(t, bodyFall);
  CB_FIELD(t, bodyHit);
  CB_FIELD(t, die);
  CB_FIELD(t, enemySpotsPlayer);
  CB_FIELD(t, bossDie);
  CB_FIELD(t, bossGateOpen);
  CB_FIELD(t, audioSourceTemplate);
}

cb::SceneObject* SoundManager::PlaySound(Character* character, const Clip& audioClip,
                                         float volume) {
  if (!audioSourceTemplate) {
    WarnMissingReference(*this, "audioSourceTemplate");
    return nullptr;
  }
  cb::Scene& s = scene();
  cb::SceneObject& sound =
      character ? s.Instantiate(*audioSourceTemplate, character->transform().position(),
                                cb::Quat::Identity(), &character->sceneObject())
                : s.Instantiate(*audioSourceTemplate, cb::Vec3::Zero(), cb::Quat::Identity());
  cb::SoundSource* source = sound.GetComponent<cb::SoundSource>();
  if (!source) return &sound;  // a template without a source plays nothing
  source->clip = audioClip;
  source->volume = volume;
  // One sound in randomPitchProbability gets a random pitch; 1 varies every sound.
  if (gameManagers) {
    // With a probability setting of 4 the draw is 0, 1, 2 or 3, and only 0 changes the pitch;
    // otherwise the template's own pitch stays.
    if (s.random().Range(0, gameManagers->randomPitchProbability) == 0)
      source->pitch =
          s.random().Range(gameManagers->minimumSoundPitch, gameManagers->maximumSoundPitch);
  } else {
    WarnMissingReference(*this, "gameManagers");
  }
  source->Play();
  return &sound;
}

SoundManager* SoundManagerOf(const GameManagers& gameManagers) {
  return NeedReference(gameManagers, gameManagers.soundManager, "soundManager");
}

}  // namespace cagebreak
