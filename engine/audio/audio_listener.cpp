#include "engine/audio/audio_listener.h"

#include "engine/audio/audio_system.h"
#include "engine/core/scene.h"

namespace cb {

void AudioListener::Describe(TypeBuilder<AudioListener>& t) { CB_FIELD(t, gain); }

// The system keeps the enabled listeners, so finding the ears costs nothing per sound.
void AudioListener::OnEnable() { scene().Service<AudioSystem>().AddListener(*this); }

void AudioListener::OnDisable() {
  if (AudioSystem* audio = scene().FindService<AudioSystem>()) audio->RemoveListener(*this);
}

}  // namespace cb
