#pragma once
// The scene's sound service: plays SoundSources through an output backend, keeps their
// positions and settings in step with the scene once a frame, ends them, and logs what
// started. Get it with `scene.Service<cb::AudioSystem>()`.
//
// Output: by default the system's sound device through OpenAL Soft, opened on first need.
// When no device opens it prints one notice and plays silently. Headless runs and tests
// call UseSilentOutput() first, which never touches OpenAL; the silent output advances every
// voice by game time x pitch, so "what played, is it still playing" has the same answers in
// every run.
//
// While the scene is paused (FrameTime::paused) every voice holds where it is and goes on
// when the pause ends.
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_backend.h"
#include "engine/core/ref.h"
#include "engine/core/service.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector.h"

namespace cb {

class AudioListener;
class SoundSource;
class SceneObject;

// One playback start, as it was asked for.
struct PlaybackRecord {
  std::string clipPath;
  float volume = 1;
  float pitch = 1;
  bool loop = false;
  double startTime = 0;    // game time (seconds) of the frame it started in
  std::string objectName;  // the source's scene object
  Vec3 position;           // the source's world position when it started
};

class AudioSystem final : public SceneService {
 public:
  // The log keeps the most recent starts; playCount() counts them all.
  static constexpr size_t kPlaybackLogCapacity = 4096;

  explicit AudioSystem(Scene& scene);
  ~AudioSystem() override;

  // Output choice; call before the first sound plays (later calls replace the output and
  // end every playing voice). UseBackend is for tests that bring a loopback device.
  void UseSilentOutput();
  void UseBackend(std::unique_ptr<AudioBackend> backend);
  // Opens the default device now, rather than at the first sound; falls back to silence.
  void OpenOutput();
  // "openal" or "silent" (opens the output when none is open yet).
  std::string_view outputName();

  // Called by SoundSource.
  void Play(SoundSource& source);
  void Stop(SoundSource& source);
  bool IsPlaying(const SoundSource& source) const;
  double PlaybackPosition(const SoundSource& source) const;
  // Called by AudioListener.
  void AddListener(AudioListener& listener);
  void RemoveListener(AudioListener& listener);

  // A gain over everything played (0 mutes, 1 leaves the mix as it is), on top of the heard
  // listener's own gain; it takes effect at once.
  void SetMasterGain(float gain);
  float masterGain() const { return masterGain_; }
  // What the output is scaled by now: the master gain times the heard listener's gain.
  float outputGain() const { return outputGain_; }

  const std::deque<PlaybackRecord>& playbackLog() const { return log_; }
  uint64_t playCount() const { return playCount_; }
  void ClearPlaybackLog() { log_.clear(); }
  // The sources playing now, in the order they started.
  std::vector<SoundSource*> PlayingSources() const;

  // Once a frame, after every LateUpdate (so positions are final): moves the voices to
  // their objects, advances the silent clock, ends finished voices and removes the objects
  // of self-destructing sources.
  void AfterLateUpdate() override;

 private:
  struct Voice {
    Ref<SoundSource> source;
    VoiceId id = 0;
  };
  AudioBackend& backend();
  VoiceSettings SettingsFor(const SoundSource& source) const;
  void UpdateListener();
  void ApplyOutputGain();
  void EndVoice(size_t index);

  std::unique_ptr<AudioBackend> backend_;
  std::vector<Voice> voices_;  // start order
  std::vector<Ref<SceneObject>> selfDestructing_;  // ended this frame, destroyed at its end
  std::vector<Ref<AudioListener>> listeners_;  // enabled ones, in the order they were enabled
  Vec3 listenerPosition_;
  Quat listenerRotation_;
  float listenerGain_ = 1;
  float masterGain_ = 1;
  float outputGain_ = 1;  // last handed to the backend
  std::deque<PlaybackRecord> log_;
  uint64_t playCount_ = 0;
  bool outputPaused_ = false;  // what the backend was last told
};

}  // namespace cb
