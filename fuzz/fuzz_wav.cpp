// Feeds bytes to the WAV decoder. A refusal is an AssetError of one line; a clip it accepts
// has a rate, one or two channels and whole frames.
#include "engine/audio/sound_clip.h"
#include "engine/core/asset.h"
#include "fuzz/fuzz_scratch.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  try {
    auto clip = cb::DecodeWav(std::span<const uint8_t>(data, size), "sounds/fuzz.wav");
    cb::fuzz::Check(clip != nullptr, "an accepted file gave no clip");
    cb::fuzz::Check(clip->sampleRate() > 0 && (clip->channels() == 1 || clip->channels() == 2),
                    "an accepted clip has no rate or an odd channel count");
    cb::fuzz::Check(clip->samples().size() % clip->channels() == 0, "a clip ends inside a frame");
  } catch (const cb::AssetError& e) {
    cb::fuzz::CheckMessage(e.what());
  }
  return 0;
}
