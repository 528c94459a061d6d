#pragma once
// A sound source: plays one clip at its scene object, with a volume, a pitch and looping.
// Playback itself lives in the scene's AudioSystem; the source only says what to play.
//
// Playback stops when the object is deactivated or destroyed or the component disabled.
// With `destroyAfterPlaying` the object removes itself once a playback it started is over
// (the clip ran out, Stop was called or the object was deactivated): one-shot sound
// templates clean up after themselves.
#include "engine/audio/audio_backend.h"
#include "engine/audio/sound_clip.h"
#include "engine/core/component.h"

namespace cb {

class SoundSource : public Component {
  CB_COMPONENT(SoundSource, Component)
 public:
  AssetRef<SoundClip> clip;
  float volume = 1;  // 0..1, a gain factor
  float pitch = 1;   // playback speed: 2 plays an octave up in half the time
  bool loop = false;
  // 0: heard at the listener's ears wherever the source is (2D); 1: fully positional (3D).
  // Only mono clips are placed: OpenAL plays stereo clips as they are.
  float spatialBlend = 0;
  float minDistance = 1;    // world units: full volume inside this distance
  float maxDistance = 500;  // attenuation stops growing beyond this distance
  // Plays when the component starts, unless Play was already called.
  bool playOnStart = true;
  bool destroyAfterPlaying = false;

  // Starts the clip from its beginning (restarting it when already playing). Nothing
  // happens without a clip or while the object is inactive or the component disabled.
  void Play();
  void Stop();
  bool IsPlaying() const;
  // Seconds into the clip at pitch 1; 0 when not playing.
  double playbackPosition() const;

  void Start() override;
  void OnDisable() override;

 private:
  friend class AudioSystem;
  VoiceId voice_ = 0;
  bool playRequested_ = false;  // Play was called at least once
};

}  // namespace cb
