#pragma once
// Where voices go: an OpenAL Soft device, or a silent output that only keeps the clock.
// The AudioSystem owns one backend and drives it; components never see it.
#include <cstdint>
#include <memory>
#include <string_view>

#include "engine/math/vector.h"

namespace cb {

class SoundClip;

// What a voice sounds like right now. The position is relative to the listener, in the
// listener's own frame (x right, y up, z forward), already scaled by the spatial blend, so
// a blend of 0 puts the sound at the listener's ears.
struct VoiceSettings {
  float gain = 1;
  float pitch = 1;
  bool loop = false;
  Vec3 listenerRelativePosition;
  float minDistance = 1;  // world units; full volume inside it
  float maxDistance = 500;  // attenuation stops growing beyond it
};

using VoiceId = uint32_t;  // 0 names no voice

class AudioBackend {
 public:
  virtual ~AudioBackend() = default;
  // "openal" or "silent", for notices and tests.
  virtual std::string_view name() const = 0;
  // Starts the clip from its beginning; returns 0 when the backend could not start a voice
  // (out of sources), which counts as a voice that ended at once.
  virtual VoiceId Start(const std::shared_ptr<const SoundClip>& clip, const VoiceSettings& s) = 0;
  virtual void Update(VoiceId v, const VoiceSettings& s) = 0;
  // Stops the voice and forgets it.
  virtual void Stop(VoiceId v) = 0;
  virtual bool IsPlaying(VoiceId v) const = 0;
  // Seconds into the clip (at pitch 1) the voice has reached.
  virtual double PlaybackPosition(VoiceId v) const = 0;
  // Moves playback on by one frame of game time. A device keeps its own clock and ignores it.
  virtual void Advance(double seconds) = 0;
  // Scales the whole mix (1: as the voices ask). Voices' own gains stay at most 1, so a mix
  // that is too quiet is lifted here. A silent output has nothing to scale.
  virtual void SetOutputGain(float) {}
  // Holds every voice where it is (the game is paused), or lets them go on; a voice started
  // while held waits too. The silent output needs nothing: a paused frame advances it by 0.
  virtual void SetPaused(bool /*paused*/) {}
};

// A backend that plays nothing but advances every voice by game time x pitch: headless runs,
// tests, and machines with no sound device.
std::unique_ptr<AudioBackend> MakeSilentBackend();

}  // namespace cb
