// A machine with no sound device: OpenAL is told to use a driver that does not exist (before
// its first call, which is why this runs in its own executable). The game must print one
// notice and play on silently.
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/audio/audio_system.h"
#include "engine/audio/sound_source.h"
#include "engine/core/scene.h"

namespace cb::test {
namespace {

const bool kNoDriver = [] { return setenv("ALSOFT_DRIVERS", "cagebreak-no-such-driver", 1) == 0; }();

TEST(NoSoundDevice, OneNoticeThenSilentPlayback) {
  ASSERT_TRUE(kNoDriver);
  Scene scene;
  auto clip = std::make_shared<SoundClip>(1000, 1, std::vector<int16_t>(250, 0));
  clip->SetPath("sounds/quarter.wav");
  SoundSource& a = scene.CreateObject("a").AddComponent<SoundSource>();
  a.clip = AssetRef<SoundClip>(clip);
  SoundSource& b = scene.CreateObject("b").AddComponent<SoundSource>();
  b.clip = AssetRef<SoundClip>(clip);

  testing::internal::CaptureStderr();
  scene.RunFrame(0.125f);  // both play on start
  a.Play();
  const std::string err = testing::internal::GetCapturedStderr();

  EXPECT_EQ(scene.Service<AudioSystem>().outputName(), "silent");
  const std::string notice = "cagebreak: no sound device";
  ASSERT_NE(err.find(notice), std::string::npos) << err;
  EXPECT_EQ(err.find(notice, err.find(notice) + 1), std::string::npos) << "one notice only:\n" << err;
  EXPECT_EQ(scene.Service<AudioSystem>().playbackLog().size(), 3u);
  EXPECT_TRUE(b.IsPlaying());
  for (int i = 0; i < 2; ++i) scene.RunFrame(0.125f);
  EXPECT_FALSE(b.IsPlaying()) << "the silent output still keeps time";
}

}  // namespace
}  // namespace cb::test
