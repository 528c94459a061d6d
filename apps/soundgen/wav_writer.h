#pragma once
// Writes 16-bit PCM mono WAV files (the one format the generated sounds use).
#include <cstdint>
#include <vector>

namespace cb::soundgen {

std::vector<uint8_t> EncodeWavMono16(const std::vector<int16_t>& samples, int sampleRate);

}  // namespace cb::soundgen
