#include "engine/audio/sound_source.h"

#include "engine/audio/audio_system.h"
#include "engine/core/scene.h"

namespace cb {

void SoundSource::Describe(TypeBuilder<SoundSource>& t) {
  t.Field("clip", &SoundSource::clip);
  t.Field("volume", &SoundSource::volume);
  t.Field("pitch", &SoundSource::pitch);
  t.Field("loop", &SoundSource::loop);
  t.Field("spatialBlend", &SoundSource::spatialBlend);
  t.Field("minDistance", &SoundSource::minDistance);
  t.Field("maxDistance", &SoundSource::maxDistance);
  t.Field("playOnStart", &SoundSource::playOnStart);
  t.Field("destroyAfterPlaying", &SoundSource::destroyAfterPlaying);
  t.Operation("Play", &SoundSource::Play);
  t.Operation("Stop", &SoundSource::Stop);
}

void SoundSource::Play() {
  playRequested_ = true;
  scene().Service<AudioSystem>().Play(*this);
}

void SoundSource::Stop() {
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
