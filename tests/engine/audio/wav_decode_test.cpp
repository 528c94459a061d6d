/*
 * Checks DecodeWav against WAV bytes that MakeWav builds in memory from a WavSpec, then reaches
 * the same decoding through an AssetLibrary that reads real files. The decoder tests are mostly
 * tables: a case pairs its input with the clip or the error text it must give, and one loop runs
 * them. Refusals arrive as AssetError, whose text starts with the path passed in. The SoundAssets
 * tests rely on the fixture to make a temporary folder and register the loaders before they call
 * Load.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/audio/register.h"
#include "engine/audio/sound_clip.h"
#include "engine/core/reflection.h"
#include "wav_bytes.h"

namespace cb::test {
namespace {

// Samples are interleaved, so the frame count checked below is samples.size() / channels: four
// values in stereo make two frames.
struct GoodCase {
  const char* label;
  WavSpec spec;
  int channels;
  int sampleRate;
  std::vector<int16_t> samples;
};

TEST(WavDecode, AcceptedFormatsDecodeToSixteenBitSamples) {
  WavSpec pcm8;
  pcm8.bits = 8;
  pcm8.data = {0, 128, 255, 64};  // unsigned, 128 is silence
  WavSpec stereo16;
  stereo16.channels = 2;
  stereo16.sampleRate = 44100;
  stereo16.data = Samples16({-32768, 32767, 100, -100});
  WavSpec float32;
  float32.formatTag = 3;
  float32.bits = 32;
  // Out-of-range values are clipped, NaN becomes silence.
  float32.data = SamplesFloat({0.5f, -1.0f, 2.0f, std::numeric_limits<float>::quiet_NaN()});
  // The format tag only says extensible; the sample type comes from subFormatTag, which keeps its
  // default of 1 for PCM.
  WavSpec extensible;
  extensible.formatTag = 0xFFFE;
  extensible.data = Samples16({1, 2, 3});
  // The LIST chunk declares 3 bytes but takes up 4. A reader that advanced by 3 would land on the
  // pad byte and misread the fmt chunk after it.
  WavSpec padded;
  padded.leadingOddChunk = true;
  padded.data = Samples16({7});

  // Eight-bit values map as (v - 128) * 256, so 255 gives 127 * 256 = 32512 and 64 gives -16384.
  // Floats scale by 32767: 0.5 gives 16383.5, rounded to 16384, and -1.0 gives -32767, not -32768.
  const GoodCase cases[] = {
      {"8-bit mono", pcm8, 1, 22050, {-32768, 0, 32512, -16384}},
      {"16-bit stereo", stereo16, 2, 44100, {-32768, 32767, 100, -100}},
      {"32-bit float", float32, 1, 22050, {16384, -32767, 32767, 0}},
      {"extensible 16-bit", extensible, 1, 22050, {1, 2, 3}},
      {"odd chunk before fmt is padded", padded, 1, 22050, {7}},
  };
  for (const GoodCase& c : cases) {
    SCOPED_TRACE(c.label);
    std::vector<uint8_t> bytes = MakeWav(c.spec);
    auto clip = DecodeWav(bytes, "sounds/x.wav");
    EXPECT_EQ(clip->channels(), c.channels);
    EXPECT_EQ(clip->sampleRate(), c.sampleRate);
    EXPECT_EQ(clip->samples(), c.samples);
    EXPECT_EQ(clip->frameCount(), static_cast<int64_t>(c.samples.size()) / c.channels);
    // Streaming writers leave the RIFF size at 0: the chunks still decode.
    std::fill(bytes.begin() + 4, bytes.begin() + 8, 0);
    EXPECT_EQ(DecodeWav(bytes, "sounds/x.wav")->samples(), c.samples);
  }
}

// Three frames at 4 per second last 0.75 s. Dividing the six samples by the rate instead would
// give 1.5.
TEST(WavDecode, DurationIsFramesOverRate) {
  WavSpec s;
  s.channels = 2;
  s.sampleRate = 4;
  s.data = Samples16({0, 0, 0, 0, 0, 0});  // three stereo frames
  EXPECT_DOUBLE_EQ(DecodeWav(MakeWav(s), "x")->duration(), 0.75);
}

struct BadCase {
  const char* label;
  std::vector<uint8_t> bytes;
  const char* expected;  // part of the message
};

TEST(WavDecode, BadFilesAreRefusedWithTheFileAndTheReason) {
  WavSpec base;
  base.data = Samples16({1, 2});
  // Works on a copy of base, so a case differs from a valid file only by its own change and the
  // cases cannot affect one another.
  auto with = [&](auto change) {
    WavSpec s = base;
    change(s);
    return MakeWav(s);
  };
  std::vector<uint8_t> notRiff = {'O', 'g', 'g', 'S', 0, 0, 0, 0, 'W', 'A', 'V', 'E'};
  // The data chunk still declares 4 bytes while only 3 are left after the cut.
  std::vector<uint8_t> truncated = MakeWav(base);
  truncated.resize(truncated.size() - 1);
  // A damaged chunk id with a line break and a NUL in it, and a size past the end.
  std::vector<uint8_t> oddChunk = MakeWav(base);
  // The last four bytes are the size in little-endian order, 0x0000FFFF = 65535. Inserting at
  // offset 12, right after the RIFF/WAVE header, makes this the first chunk the decoder meets.
  const uint8_t odd[8] = {'f', '\n', 0, 't', 0xFF, 0xFF, 0, 0};
  oddChunk.insert(oddChunk.begin() + 12, std::begin(odd), std::end(odd));

  const BadCase cases[] = {
      {"not RIFF", notRiff, "not a WAV file"},
      {"too short", {'R', 'I', 'F', 'F'}, "not a WAV file"},
      {"no fmt", with([](WavSpec& s) { s.writeFormat = false; }), "no fmt chunk"},
      {"no data", with([](WavSpec& s) { s.writeData = false; }), "no data chunk"},
      {"24-bit", with([](WavSpec& s) { s.bits = 24; s.data = {1, 2, 3}; }), "unsupported sample format"},
      {"64-bit float", with([](WavSpec& s) { s.formatTag = 3; s.bits = 64; }), "unsupported sample format"},
      {"ADPCM", with([](WavSpec& s) { s.formatTag = 2; s.bits = 4; }), "unsupported sample format"},
      {"extensible float64",
       with([](WavSpec& s) { s.formatTag = 0xFFFE; s.subFormatTag = 3; s.bits = 64; }),
       "unsupported sample format"},
      {"three channels", with([](WavSpec& s) { s.channels = 3; s.data = Samples16({1, 2, 3}); }),
       "3 channels"},
      {"zero channels", with([](WavSpec& s) { s.channels = 0; }), "0 channels"},
      {"zero rate", with([](WavSpec& s) { s.sampleRate = 0; }), "sample rate 0"},
      {"block align", with([](WavSpec& s) { s.blockAlignDelta = 2; }), "block align"},
      {"data past end", with([](WavSpec& s) { s.dataSizeDelta = 100; }), "runs past the end"},
      {"truncated file", truncated, "runs past the end"},
      {"unprintable chunk id", oddChunk, "chunk \"f\\x0A\\x00t\" runs past the end"},
      {"empty data", with([](WavSpec& s) { s.data.clear(); }), "holds no samples"},
      {"partial frame", with([](WavSpec& s) { s.channels = 2; s.data = Samples16({1, 2, 3}); }),
       "not a whole number of frames"},
  };
  for (const BadCase& c : cases) {
    SCOPED_TRACE(c.label);
    try {
      DecodeWav(c.bytes, "sounds/broken.wav");
      ADD_FAILURE() << "accepted";
    } catch (const AssetError& e) {
      const std::string message = e.what();
      // With a start position of 0, rfind can match only at the beginning, so this requires the
      // path as a prefix, not just somewhere in the message.
      EXPECT_EQ(message.rfind("sounds/broken.wav: ", 0), 0u) << message;
      EXPECT_NE(message.find(c.expected), std::string::npos) << message;
      // The explicit length of 2 keeps the NUL in the search set; without it the string would end
      // after the line break.
      EXPECT_EQ(message.find_first_of(std::string("\n\0", 2)), std::string::npos) << "one line";
    }
  }
}

// Gives a test its own folder and library. The test name is part of the folder name, so tests of
// this fixture do not see one another's files.
class SoundAssets : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() /
           ("cagebreak_audio_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
            "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(dir_ / "sounds");
    assets_.SetRoot(dir_);
    RegisterAudioAssets(assets_);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  // The temporary stream closes at the end of the statement, so the bytes are on disk before a
  // following Load. It replaces an existing file but creates no folders: SetUp has to make sounds
  // first.
  void Write(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream(dir_ / path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }

  std::filesystem::path dir_;
  AssetLibrary assets_;
};

TEST_F(SoundAssets, AClipIsDecodedOnceAndShared) {
  WavSpec s;
  s.data = Samples16({5, 6});
  Write("sounds/a.wav", MakeWav(s));
  AssetRef<SoundClip> first = assets_.Load<SoundClip>("sounds/a.wav");
  // Replacing the file changes nothing: the library hands out the decoded clip it has.
  s.data = Samples16({9});
  Write("sounds/a.wav", MakeWav(s));
  AssetRef<SoundClip> second = assets_.Load<SoundClip>("sounds/a.wav");
  EXPECT_EQ(first.get(), second.get());
  EXPECT_EQ(first->path(), "sounds/a.wav");
  EXPECT_EQ(second->samples(), (std::vector<int16_t>{5, 6}));
}

TEST_F(SoundAssets, MissingAndBrokenFilesNameTheAsset) {
  try {
    assets_.Load<SoundClip>("sounds/missing.wav");
    ADD_FAILURE() << "a missing file loaded";
  } catch (const AssetError& e) {
    EXPECT_NE(std::string(e.what()).find("sounds/missing.wav: cannot open"), std::string::npos) << e.what();
  }
  // These 12 bytes are as long as a RIFF/WAVE header, so the refusal comes from the tags and not
  // from the length.
  Write("sounds/text.wav", {'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd', '!'});
  try {
    assets_.Load<SoundClip>("sounds/text.wav");
    ADD_FAILURE() << "a text file loaded";
  } catch (const AssetError& e) {
    EXPECT_STREQ(e.what(), "sounds/text.wav: not a WAV file (no RIFF/WAVE header)");
  }
}

TEST_F(SoundAssets, ScenesCanNameSoundSourcesListenersAndSoundAssets) {
  TypeRegistry types;
  RegisterAudioTypes(types);
  const TypeInfo* source = types.Find("SoundSource");
  // The ASSERT checks end the test here on a null pointer, before source and clip are dereferenced
  // below.
  ASSERT_TRUE(source && source->create);
  ASSERT_TRUE(types.Find("AudioListener"));
  const FieldInfo* clip = source->FindField("clip");
  ASSERT_TRUE(clip);
  // The field's asset kind is the loader's name: a scene's clip reference finds the loader.
  EXPECT_TRUE(assets_.HasLoader(clip->type->assetType));
  EXPECT_TRUE(source->FindOperation("Play") && source->FindOperation("Stop"));
}

}  // namespace
}  // namespace cb::test
