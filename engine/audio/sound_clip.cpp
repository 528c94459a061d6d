/*
 * Turns WAV bytes into a clip of interleaved 16-bit samples. LoadWavFile reads the whole file and
 * passes it to DecodeWav, which walks the chunks to find the format and the data, checks them
 * against each other, and only then converts sample by sample. Input that fails a check ends in an
 * AssetError starting with the asset name, never in a partly decoded clip.
 */
#include "engine/audio/sound_clip.h"

#include <cassert>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>

namespace cb {

SoundClip::SoundClip(int sampleRate, int channels, std::vector<int16_t> samples)
    : sampleRate_(sampleRate), channels_(channels), samples_(std::move(samples)) {
  // frameCount and duration divide by these values, so neither may be zero; DecodeWav checks both
  // before it makes a clip.
  assert(sampleRate_ > 0 && (channels_ == 1 || channels_ == 2));
}

namespace {

// WAVE format tags.
constexpr uint16_t kFormatPcm = 1;
constexpr uint16_t kFormatFloat = 3;
constexpr uint16_t kFormatExtensible = 0xFFFE;

// WAV numbers are little-endian; building them from bytes works on any host and at any alignment.
// The bytes 44 AC (hex) give 0xAC44, which is 44100.
uint16_t U16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
uint32_t U32(const uint8_t* p) {
  // Each byte is widened before its shift: as a plain int, a top byte of 0x80 or more shifted by
  // 24 would not fit.
  return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
         (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

struct Format {
  uint16_t tag = 0;
  uint16_t channels = 0;
  uint32_t sampleRate = 0;
  uint16_t blockAlign = 0;
  uint16_t bits = 0;
};

int16_t FromFloat(float f) {
  // Must come before the clamp: fmin and fmax ignore a NaN operand, so it would come out as full
  // scale.
  if (!(f == f)) return 0;  // NaN
  f = std::fmax(-1.0f, std::fmin(1.0f, f));
  // A factor of 32767 keeps 1.0 inside int16_t; -1.0 gives -32767 and 0.5 rounds to 16384.
  return static_cast<int16_t>(std::lround(f * 32767.0f));
}

// A chunk id as a message can show it: a damaged file's bytes may break the line or end it.
std::string Printable(const std::string& id) {
  std::string out;
  for (unsigned char c : id) {
    if (c >= 0x20 && c < 0x7f) {
      out += static_cast<char>(c);
    } else {
      // Backslash, x, two hex digits and the terminating null.
      char hex[5];
      std::snprintf(hex, sizeof hex, "\\x%02X", c);
      out += hex;
    }
  }
  return out;
}

}  // namespace

std::shared_ptr<SoundClip> DecodeWav(std::span<const uint8_t> bytes, const std::string& name) {
  auto fail = [&](const std::string& what) -> AssetError { return AssetError(name + ": " + what); };
  // The size test comes first so that neither memcmp reads past the buffer.
  if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 ||
      std::memcmp(bytes.data() + 8, "WAVE", 4) != 0)
    throw fail("not a WAV file (no RIFF/WAVE header)");

  // Walk the chunks to the end of the file; the RIFF size field is ignored because
  // streaming writers often leave it wrong.
  Format fmt;
  bool haveFormat = false;
  std::span<const uint8_t> data;
  bool haveData = false;
  size_t at = 12;
  // A chunk header is a 4-byte id and a 4-byte size; a tail shorter than that ends the walk
  // without an error.
  while (at + 8 <= bytes.size()) {
    const uint8_t* header = bytes.data() + at;
    const std::string id(reinterpret_cast<const char*>(header), 4);
    const uint32_t size = U32(header + 4);
    at += 8;
    // Compared with the bytes left rather than by adding to `at`, so a huge size cannot overflow
    // the sum.
    if (size > bytes.size() - at)
      throw fail("chunk \"" + Printable(id) + "\" runs past the end of the file (truncated download?)");
    const uint8_t* body = bytes.data() + at;
    if (id == "fmt ") {
      if (size < 16) throw fail("fmt chunk too short (" + std::to_string(size) + " bytes)");
      fmt.tag = U16(body);
      fmt.channels = U16(body + 2);
      fmt.sampleRate = U32(body + 4);
      fmt.blockAlign = U16(body + 12);
      fmt.bits = U16(body + 14);
      // WAVE_FORMAT_EXTENSIBLE keeps the real tag in the first two bytes of its sub-format.
      if (fmt.tag == kFormatExtensible) {
        if (size < 40) throw fail("extensible fmt chunk too short");
        fmt.tag = U16(body + 24);
      }
      haveFormat = true;
    } else if (id == "data" && !haveData) {
      // A view into the caller's bytes, not a copy. Later data chunks are skipped.
      data = bytes.subspan(at, size);
      haveData = true;
    }
    // A 5-byte chunk advances 6. When the last pad byte is absent, `at` lands one past the end and
    // the loop stops.
    at += size + (size & 1);  // chunks are padded to an even size
  }
  // Checked only after the walk, so the fmt and data chunks may come in either order.
  if (!haveFormat) throw fail("no fmt chunk");
  if (!haveData) throw fail("no data chunk");
  if (fmt.channels != 1 && fmt.channels != 2)
    throw fail(std::to_string(fmt.channels) + " channels; sound clips are mono or stereo");
  if (fmt.sampleRate == 0 || fmt.sampleRate > 384000)
    throw fail("sample rate " + std::to_string(fmt.sampleRate) + " Hz is out of range");
  const bool pcm8 = fmt.tag == kFormatPcm && fmt.bits == 8;
  const bool pcm16 = fmt.tag == kFormatPcm && fmt.bits == 16;
  const bool float32 = fmt.tag == kFormatFloat && fmt.bits == 32;
  if (!pcm8 && !pcm16 && !float32)
    throw fail("unsupported sample format (tag " + std::to_string(fmt.tag) + ", " +
               std::to_string(fmt.bits) + " bits); save as 8- or 16-bit PCM or 32-bit float");
  // 16-bit stereo gives 2 * 2 = 4 bytes a frame.
  const size_t frameBytes = static_cast<size_t>(fmt.channels) * (fmt.bits / 8);
  if (fmt.blockAlign != frameBytes)
    throw fail("block align " + std::to_string(fmt.blockAlign) + " does not match " +
               std::to_string(fmt.channels) + " channels of " + std::to_string(fmt.bits) + " bits");
  if (data.empty()) throw fail("the data chunk holds no samples");
  if (data.size() % frameBytes != 0)
    throw fail("data chunk size " + std::to_string(data.size()) +
               " is not a whole number of frames");

  const size_t count = data.size() / (fmt.bits / 8);
  std::vector<int16_t> samples(count);
  for (size_t i = 0; i < count; ++i) {
    if (pcm8) {
      // Silence is 128 in 8-bit WAV: 0 becomes -32768, 128 becomes 0 and 255 becomes 32512.
      samples[i] = static_cast<int16_t>((static_cast<int>(data[i]) - 128) * 256);  // unsigned
    } else if (pcm16) {
      samples[i] = static_cast<int16_t>(U16(data.data() + 2 * i));
    } else {
      const uint32_t raw = U32(data.data() + 4 * i);
      float f;
      std::memcpy(&f, &raw, sizeof f);
      samples[i] = FromFloat(f);
    }
  }
  return std::make_shared<SoundClip>(static_cast<int>(fmt.sampleRate), fmt.channels,
                                     std::move(samples));
}

std::shared_ptr<SoundClip> LoadWavFile(const std::filesystem::path& file, const std::string& name) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw AssetError(name + ": cannot open sound file " + file.string());
  // The extra parentheses keep this from being parsed as a function declaration.
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return DecodeWav(bytes, name);
}

}  // namespace cb
