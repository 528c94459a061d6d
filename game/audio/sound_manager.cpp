#include "game/audio/sound_manager.h"

#include "engine/audio/sound_source.h"
#include "engine/core/scene.h"
#include "game/authoring_warning.h"
#include "game/combat/character.h"
#include "game/flow/game_managers.h"

namespace cagebreak {

void SoundManager::Describe(cb::TypeBuilder<SoundManager>& t) {
  t.Field("gameManagers", &SoundManager::gameManagers);
  t.Field("openCage", &SoundManager::openCage);
  t.Field("pickUpCoin", &SoundManager::pickUpCoin);
  t.Field("playerShoot", &SoundManager::playerShoot);
  t.Field("bossShoot", &SoundManager::bossShoot);
  t.Field("enemyShoot", &SoundManager::enemyShoot);
  t.Field("allyShoot", &SoundManager::allyShoot);
  t.Field("meleeAttack", &SoundManager::meleeAttack);
  t.Field("meleeSwoosh", &SoundManager::meleeSwoosh);
  t.Field("rocketLauncherShoot", &SoundManager::rocketLauncherShoot);
  t.Field("rocketLauncherFly", &SoundManager::rocketLauncherFly);
  t.Field("rocketLauncherExplode", &SoundManager::rocketLauncherExplode);
  t.Field("footstep1", &SoundManager::footstep1);
  t.Field("footstep2", &SoundManager::footstep2);
  t.Field("bodyFall", &SoundManager::bodyFall);
  t.Field("bodyHit", &SoundManager::bodyHit);
  t.Field("die", &SoundManager::die);
  t.Field("enemySpotsPlayer", &SoundManager::enemySpotsPlayer);
  t.Field("bossDie", &SoundManager::bossDie);
  t.Field("bossGateOpen", &SoundManager::bossGateOpen);
  t.Field("audioSourceTemplate", &SoundManager::audioSourceTemplate);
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
