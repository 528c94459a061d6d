#pragma once
// Builds WAV files in memory, correct or broken on purpose, for the decoder tests.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace cb::test {

struct WavSpec {
  uint16_t formatTag = 1;  // 1 PCM, 3 float, 0xFFFE extensible
  uint16_t subFormatTag = 1;  // extensible only
  uint16_t channels = 1;
  uint32_t sampleRate = 22050;
  uint16_t bits = 16;
  int blockAlignDelta = 0;  // added to the correct block align
  std::vector<uint8_t> data;
  bool writeFormat = true;
  bool writeData = true;
  uint32_t dataSizeDelta = 0;  // added to the data chunk's declared size
  // An odd-sized chunk before fmt, to check padding is skipped.
  bool leadingOddChunk = false;
};

inline void Put16(std::vector<uint8_t>& b, uint16_t v) {
  b.push_back(static_cast<uint8_t>(v));
  b.push_back(static_cast<uint8_t>(v >> 8));
}
inline void Put32(std::vector<uint8_t>& b, uint32_t v) {
  for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
inline void PutTag(std::vector<uint8_t>& b, const char* tag) {
  for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(tag[i]));
}

inline std::vector<uint8_t> Samples16(std::initializer_list<int16_t> values) {
  std::vector<uint8_t> b;
  for (int16_t v : values) Put16(b, static_cast<uint16_t>(v));
  return b;
}
inline std::vector<uint8_t> SamplesFloat(std::initializer_list<float> values) {
  std::vector<uint8_t> b;
  for (float f : values) {
    uint32_t raw;
    std::memcpy(&raw, &f, sizeof raw);
    Put32(b, raw);
  }
  return b;
}

inline std::vector<uint8_t> MakeWav(const WavSpec& s) {
  std::vector<uint8_t> b;
  PutTag(b, "RIFF");
  Put32(b, 0);  // patched below
  PutTag(b, "WAVE");
  if (s.leadingOddChunk) {
    PutTag(b, "LIST");
    Put32(b, 3);
    b.insert(b.end(), {'a', 'b', 'c', 0});  // three bytes and a pad byte
  }
  if (s.writeFormat) {
    const bool ext = s.formatTag == 0xFFFE;
    PutTag(b, "fmt ");
    Put32(b, ext ? 40 : 16);
    Put16(b, s.formatTag);
    Put16(b, s.channels);
    Put32(b, s.sampleRate);
    const int align = s.channels * s.bits / 8 + s.blockAlignDelta;
    Put32(b, s.sampleRate * static_cast<uint32_t>(align));
    Put16(b, static_cast<uint16_t>(align));
    Put16(b, s.bits);
    if (ext) {
      Put16(b, 22);      // extension size
      Put16(b, s.bits);  // valid bits
      Put32(b, s.channels == 2 ? 3 : 4);  // channel mask
      Put16(b, s.subFormatTag);
      const uint8_t guidRest[14] = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80,
                                    0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};
      b.insert(b.end(), guidRest, guidRest + 14);
    }
  }
  if (s.writeData) {
    PutTag(b, "data");
    Put32(b, static_cast<uint32_t>(s.data.size()) + s.dataSizeDelta);
    b.insert(b.end(), s.data.begin(), s.data.end());
  }
  const uint32_t riff = static_cast<uint32_t>(b.size() - 8);
  std::memcpy(b.data() + 4, &riff, 4);
  return b;
}

}  // namespace cb::test
