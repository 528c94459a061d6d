#pragma once
// Every sound effect of the game: a short-lived object cloned from one sound-source template,
// given a clip and a volume, sometimes a random pitch, and started. The clips live here; the
// volumes and the pitch variation are tuning values of the hub.
#include <string_view>

#include "engine/audio/sound_clip.h"
#include "engine/core/component.h"
#include "engine/core/template_asset.h"

namespace cagebreak {

class Character;
class GameManagers;

class SoundManager : public cb::Component {
  CB_COMPONENT(SoundManager, cb::Component)
 public:
  using Clip = cb::AssetRef<cb::SoundClip>;

  cb::Ref<GameManagers> gameManagers;
  Clip openCage;
  Clip pickUpCoin;
  Clip playerShoot;
  Clip bossShoot;
  Clip enemyShoot;
  Clip allyShoot;
  Clip meleeAttack;
  Clip meleeSwoosh;
  Clip rocketLauncherShoot;
  Clip rocketLauncherFly;
  Clip rocketLauncherExplode;
  Clip footstep1;
  Clip footstep2;
  Clip bodyFall;  // declared for the scene; no event plays it
  Clip bodyHit;
  Clip die;
  Clip enemySpotsPlayer;
  Clip bossDie;
  Clip bossGateOpen;
  // Its root carries the SoundSource; the shipped one removes itself once it has played.
  cb::AssetRef<cb::TemplateAsset> audioSourceTemplate;

  // Clones the template at the character (as its child, so the sound follows the fighter
  // and goes with it) or, with no character, at the world origin with no parent; sets clip
  // and volume, rolls the random pitch and starts playback. Returns the new sound object, or
  // nullptr when the template is missing (reported once).
  cb::SceneObject* PlaySound(Character* character, const Clip& audioClip, float volume);

  // The field of `src` named `fieldName` when it holds a V, looked up by name at run time;
  // nullptr otherwise.
  template <class V>
  static V* GetFieldValue(cb::Component& src, std::string_view fieldName) {
    return cb::FieldByName<V>(src, fieldName);
  }
};

// The hub's sound manager, or nullptr (reported once) when the hub names none.
SoundManager* SoundManagerOf(const GameManagers& gameManagers);

}  // namespace cagebreak
