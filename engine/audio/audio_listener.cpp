#include "engine/audio/audio_listener.h"

namespace cb {

void AudioListener::Describe(TypeBuilder<AudioListener>&) {}

}  // namespace cb
