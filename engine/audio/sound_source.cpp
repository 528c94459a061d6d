/*
 * Passes a source's requests and queries on to the AudioSystem of its scene, and describes its
 * fields and its Play and Stop operations for reflection.
 */
#include "engine/audio/sound_source.h"

#include "engine/audio/audio_system.h"
#include "engine/core/scene.h"

namespace cb {

void SoundSource::Describe(TypeBuilder<SoundSource>& t) {
  CB_FIELD(t, clip);
  CB_FIELD(t, volume);
  CB_FIELD(t, pitch);
  CB_FIELD(t, loop);
  CB_FIELD(t, spatialBlend);
  CB_FIELD(t, minDistance);
  CB_FIELD(t, maxDistance);
  CB_FIELD(t, playOnStart);
  CB_FIELD(t, destroyAfterPlaying);
  t.Operation("Play", &SoundSource::Play);
  t.Operation("Stop", &SoundSource::Stop);
}

void SoundSource::Play() {
  // Set even if nothing ends up playing, so that Start does not play again after an earlier
  // explicit call.
  playRequested_ = true;
  scene().Service<AudioSystem>().Play(*this);
}

void SoundSource::Stop() {
  // Without an AudioSystem there is nothing to stop; the queries below likewise answer false and
  // 0.
  if (AudioSystem* audio = scene().FindService<AudioSystem>()) audio->Stop(*this);
}

bool SoundSource::IsPlaying() const {
  const AudioSystem* audio = scene().FindService<AudioSystem>();
  return audio && audio->IsPlaying(*this);
}

double SoundSource::playbackPosition() const {
  const AudioSystem* audio = scene().FindService<AudioSystem>();
  return audio ? audio->PlaybackPosition(*this) : 0.0;
}

void SoundSource::Start() {
  if (playOnStart && !playRequested_ && clip) Play();
}

void SoundSource::OnDisable() { Stop(); }

}  // namespace cb
