#pragma once
// The OpenAL Soft backend. OpenAL reads ALSOFT_DRIVERS and its other settings at its first
// call, so an app that wants the null driver sets the environment before opening anything.
// Every device it opens runs OpenAL Soft's output limiter: a mix lifted by the output gain
// is turned down where it would pass full scale, rather than clipped.
#include <memory>
#include <string>

#include "engine/audio/audio_backend.h"

namespace cb {

class OpenALBackend final : public AudioBackend {
 public:
  // The system's default output device. Returns null and says why in `error` when there is
  // no device (no sound card, no server running); it prints nothing.
  static std::unique_ptr<OpenALBackend> OpenDefaultDevice(std::string* error);
  // A loopback device (ALC_SOFT_loopback): renders only when RenderStereoFloat is called,
  // needs no sound hardware; for tests that listen to what was played.
  static std::unique_ptr<OpenALBackend> OpenLoopback(int sampleRate, std::string* error);
  ~OpenALBackend() override;

  std::string_view name() const override { return "openal"; }
  VoiceId Start(const std::shared_ptr<const SoundClip>& clip, const VoiceSettings& s) override;
  void Update(VoiceId v, const VoiceSettings& s) override;
  void Stop(VoiceId v) override;
  bool IsPlaying(VoiceId v) const override;
  double PlaybackPosition(VoiceId v) const override;
  void Advance(double) override {}
  void SetOutputGain(float gain) override;
  void SetPaused(bool paused) override;

  // Loopback devices only: mixes `frames` stereo frames into `out` (2 x frames floats).
  void RenderStereoFloat(float* out, int frames);

 private:
  struct Impl;
  explicit OpenALBackend(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

}  // namespace cb
