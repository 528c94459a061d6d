/*
 * Plays voices without making a sound: each voice is a position in its clip that moves only when
 * Advance is called. Start, Update and Stop edit a map keyed by voice id, and the queries read
 * from it, so an unknown id is harmless everywhere.
 */
#include <cmath>
#include <map>

#include "engine/audio/audio_backend.h"
#include "engine/audio/sound_clip.h"

namespace cb {
namespace {

class SilentBackend final : public AudioBackend {
 public:
  std::string_view name() const override { return "silent"; }

  VoiceId Start(const std::shared_ptr<const SoundClip>& clip, const VoiceSettings& s) override {
    // Ids begin at 1, so a SoundSource's initial voice_ of 0 names no voice here.
    const VoiceId id = ++lastId_;
    voices_[id] = Voice{clip, s, 0.0, true, true};
    return id;
  }

  void Update(VoiceId v, const VoiceSettings& s) override {
    if (auto it = voices_.find(v); it != voices_.end()) it->second.settings = s;
  }

  void Stop(VoiceId v) override { voices_.erase(v); }

  bool IsPlaying(VoiceId v) const override {
    auto it = voices_.find(v);
    return it != voices_.end() && it->second.playing;
  }

  double PlaybackPosition(VoiceId v) const override {
    auto it = voices_.find(v);
    return it == voices_.end() ? 0.0 : it->second.position;
  }

  void Advance(double seconds) override {
    for (auto& [id, voice] : voices_) {
      // A voice started during this frame begins at the next one: the frame's time had
      // already passed when it started.
      if (voice.fresh) {
        voice.fresh = false;
        continue;
      }
      // A voice that ran out stays in the map, not playing, until Stop erases it.
      if (!voice.playing) continue;
      const double length = voice.clip->duration();
      voice.position += seconds * voice.settings.pitch;
      if (voice.position < length) continue;
      // The overshoot is kept: a 2 s clip at 1.9 s, advanced 0.1 s at pitch 2, reaches 2.1 and
      // wraps to 0.1.
      if (voice.settings.loop)
        voice.position = std::fmod(voice.position, length);
      else
        voice.playing = false;
    }
  }

 private:
  struct Voice {
    std::shared_ptr<const SoundClip> clip;
    VoiceSettings settings;
    double position;
    bool playing;
    bool fresh;
  };
  VoiceId lastId_ = 0;
  std::map<VoiceId, Voice> voices_;  // ordered: iteration order is start order
};

}  // namespace

std::unique_ptr<AudioBackend> MakeSilentBackend() { return std::make_unique<SilentBackend>(); }

}  // namespace cb
