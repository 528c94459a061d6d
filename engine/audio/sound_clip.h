#pragma once
// A sound clip: a WAV file decoded once into 16-bit samples and shared by every source that
// plays it. Scenes name clips as assets of type "sound" ("sounds/player_shoot.wav").
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/core/asset.h"

namespace cb {

class SoundClip final : public Asset {
 public:
  static constexpr const char* kAssetType = "sound";

  // `samples` are interleaved frames of `channels` (1 or 2) values at `sampleRate` Hz.
  SoundClip(int sampleRate, int channels, std::vector<int16_t> samples);

  int sampleRate() const { return sampleRate_; }
  int channels() const { return channels_; }
  int64_t frameCount() const { return static_cast<int64_t>(samples_.size()) / channels_; }
  // Seconds at pitch 1.
  double duration() const { return static_cast<double>(frameCount()) / sampleRate_; }
  const std::vector<int16_t>& samples() const { return samples_; }

 private:
  int sampleRate_;
  int channels_;
  std::vector<int16_t> samples_;
};

// Decodes a RIFF/WAVE file held in memory: PCM 8- or 16-bit or 32-bit float, mono or stereo.
// Throws AssetError whose message starts with `name` and says what is wrong.
std::shared_ptr<SoundClip> DecodeWav(std::span<const uint8_t> bytes, const std::string& name);

// Reads and decodes `file`; `name` is the asset path used in error messages.
std::shared_ptr<SoundClip> LoadWavFile(const std::filesystem::path& file, const std::string& name);

}  // namespace cb
