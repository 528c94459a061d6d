/*
 * Serialises samples into a complete WAV file in memory, a 44-byte header and then the data, with
 * integers split by shifts so they come out low byte first on any host.
 */
#include "apps/soundgen/wav_writer.h"

namespace cb::soundgen {
namespace {
void Put16(std::vector<uint8_t>& b, uint32_t v) {
  b.push_back(static_cast<uint8_t>(v));
  b.push_back(static_cast<uint8_t>(v >> 8));
}
void Put32(std::vector<uint8_t>& b, uint32_t v) {
  Put16(b, v & 0xFFFF);
  Put16(b, v >> 16);
}
void PutTag(std::vector<uint8_t>& b, const char* tag) {
  for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(tag[i]));
}
}  // namespace

std::vector<uint8_t> EncodeWavMono16(const std::vector<int16_t>& samples, int sampleRate) {
  const uint32_t dataBytes = static_cast<uint32_t>(samples.size() * 2);
  std::vector<uint8_t> b;
  b.reserve(44 + dataBytes);
  PutTag(b, "RIFF");
  // This size leaves out the tag before it and its own four bytes: 100 samples make 200 data
  // bytes, so 236 here.
  Put32(b, 36 + dataBytes);
  PutTag(b, "WAVE");
  PutTag(b, "fmt ");
  Put32(b, 16);
  Put16(b, 1);  // PCM
  Put16(b, 1);  // mono
  Put32(b, static_cast<uint32_t>(sampleRate));
  Put32(b, static_cast<uint32_t>(sampleRate) * 2);  // bytes per second
  Put16(b, 2);   // block align
  Put16(b, 16);  // bits
  PutTag(b, "data");
  Put32(b, dataBytes);
  for (int16_t s : samples) Put16(b, static_cast<uint16_t>(s));
  return b;
}

}  // namespace cb::soundgen
