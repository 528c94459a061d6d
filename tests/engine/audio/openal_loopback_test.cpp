// The real OpenAL Soft mixer: a loopback device renders what the sources play into a float
// buffer, and the default device opens on the null driver (ctest sets ALSOFT_DRIVERS=null,
// which OpenAL reads at its first call; this file sets it too for runs outside ctest).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_system.h"
#include "engine/audio/openal_backend.h"
#include "engine/audio/sound_source.h"
#include "engine/core/scene.h"

namespace cb::test {
namespace {

const bool kNullDriver = [] { return setenv("ALSOFT_DRIVERS", "null", 0) == 0; }();

constexpr int kRate = 22050;

std::shared_ptr<SoundClip> Tone(double seconds, double hz) {
  std::vector<int16_t> s(static_cast<size_t>(seconds * kRate));
  for (size_t i = 0; i < s.size(); ++i)
    s[i] = static_cast<int16_t>(std::lround(16000 * std::sin(2 * M_PI * hz * static_cast<double>(i) / kRate)));
  return std::make_shared<SoundClip>(kRate, 1, std::move(s));
}

struct Levels {
  double left = 0, right = 0;  // RMS
  float peak = 0;
};

class Loopback : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(kNullDriver);
    std::string why;
    auto backend = OpenALBackend::OpenLoopback(kRate, &why);
    ASSERT_TRUE(backend) << why;
    device_ = backend.get();
    scene_.Service<AudioSystem>().UseBackend(std::move(backend));
  }

  Levels Render(int frames) {
    std::vector<float> buffer(static_cast<size_t>(frames) * 2);
    device_->RenderStereoFloat(buffer.data(), frames);
    Levels l;
    for (int i = 0; i < frames; ++i) {
      const float a = buffer[2 * i], b = buffer[2 * i + 1];
      l.left += a * a;
      l.right += b * b;
      l.peak = std::max({l.peak, std::fabs(a), std::fabs(b)});
    }
    l.left = std::sqrt(l.left / frames);
    l.right = std::sqrt(l.right / frames);
    return l;
  }

  SoundSource& Source(std::shared_ptr<SoundClip> clip, Vec3 at = {}, float spatialBlend = 0) {
    clip->SetPath("generated/tone");
    SoundSource& s = scene_.CreateObject("Tone").AddComponent<SoundSource>();
    s.playOnStart = false;
    s.clip = AssetRef<SoundClip>(std::move(clip));
    s.transform().SetPosition(at);
    s.spatialBlend = spatialBlend;
    return s;
  }

  Scene scene_;
  OpenALBackend* device_ = nullptr;
};

TEST_F(Loopback, APlayingClipIsHeardAndAStoppedOneIsSilent) {
  SoundSource& s = Source(Tone(2.0, 440));
  EXPECT_EQ(Render(1024).peak, 0.0f) << "nothing plays yet";
  s.Play();
  const Levels playing = Render(4096);
  EXPECT_GT(playing.left, 0.1);
  EXPECT_GT(playing.right, 0.1);
  EXPECT_TRUE(s.IsPlaying());

  s.volume = 0.25f;
  scene_.RunFrame(0.02f);  // settings reach the device at the end of the frame
  Render(1024);  // and the mixer glides to a new gain
  const Levels quieter = Render(4096);
  EXPECT_NEAR(quieter.left / playing.left, 0.25, 0.03);

  s.Stop();
  Render(1024);  // the mixer may fade the cut over its first block
  EXPECT_EQ(Render(4096).peak, 0.0f);
  EXPECT_FALSE(s.IsPlaying());
}

TEST_F(Loopback, APauseHoldsEveryVoiceWhereItIsAndTheyGoOnAfterIt) {
  SoundSource& s = Source(Tone(2.0, 440));
  s.Play();
  EXPECT_GT(Render(4096).left, 0.1);

  scene_.time().RequestPause(true);
  scene_.RunFrame(0.02f);
  Render(1024);
  EXPECT_EQ(Render(4096).peak, 0.0f) << "paused";
  EXPECT_TRUE(s.IsPlaying()) << "a held voice has not ended";
  const double heldAt = s.playbackPosition();
  Render(4096);
  EXPECT_EQ(s.playbackPosition(), heldAt);
  SoundSource& late = Source(Tone(2.0, 660));
  late.Play();  // started during the pause: it waits too
  EXPECT_EQ(Render(4096).peak, 0.0f);

  scene_.time().RequestPause(false);
  scene_.RunFrame(0.02f);
  EXPECT_GT(Render(4096).left, 0.1) << "both go on";
  EXPECT_TRUE(late.IsPlaying());
}

TEST_F(Loopback, AClipThatRanOutEndsItsSourceAndASelfDestructingOneGoes) {
  SoundSource& s = Source(Tone(0.1, 660));
  s.destroyAfterPlaying = true;
  Ref<SceneObject> object(s.sceneObject());
  s.Play();
  scene_.RunFrame(0.02f);
  EXPECT_TRUE(object);
  Render(kRate / 5);  // 0.2 s of output: the clip is over
  scene_.RunFrame(0.02f);
  EXPECT_FALSE(object);
  EXPECT_EQ(Render(1024).peak, 0.0f);
}

TEST_F(Loopback, APositionalSourceIsHeardOnTheSideItIsOn) {
  // The listener at the origin faces +z, so +x is on its right.
  scene_.CreateObject("Ears").AddComponent<AudioListener>();
  SoundSource& right = Source(Tone(2.0, 440), {3, 0, 0}, 1.0f);
  right.Play();
  const Levels r = Render(4096);
  EXPECT_GT(r.right, 2 * r.left);
  right.Stop();
  Render(1024);

  SoundSource& left = Source(Tone(2.0, 440), {-3, 0, 0}, 1.0f);
  left.Play();
  const Levels l = Render(4096);
  EXPECT_GT(l.left, 2 * l.right);

  // A 2D source (blend 0) is centred whatever its position.
  left.spatialBlend = 0;
  scene_.RunFrame(0.02f);
  Render(1024);
  const Levels centred = Render(4096);
  EXPECT_NEAR(centred.left / centred.right, 1.0, 0.05);
}

// The heard listener's gain and the master gain scale the whole mix, also above 1 (a source's
// own gain stops at 1), and apply to what plays already.
TEST_F(Loopback, TheListenerAndMasterGainsScaleTheMix) {
  AudioListener& ears = scene_.CreateObject("Ears").AddComponent<AudioListener>();
  SoundSource& s = Source(Tone(2.0, 440));
  s.volume = 0.25f;
  s.Play();
  Render(1024);
  const double plain = Render(4096).left;
  ASSERT_GT(plain, 0.02);
  struct Row {
    float listenerGain, masterGain;
    double expected;  // times the plain level
  } rows[] = {{3, 1, 3}, {3, 0.5f, 1.5}, {1, 0, 0}, {1, 1, 1}};
  for (const Row& r : rows) {
    ears.gain = r.listenerGain;
    scene_.Service<AudioSystem>().SetMasterGain(r.masterGain);
    scene_.RunFrame(0.02f);
    Render(1024);  // the mixer glides to the new gain
    EXPECT_NEAR(Render(4096).left / plain, r.expected, 0.05 * r.expected + 0.01)
        << "listener " << r.listenerGain << " master " << r.masterGain;
  }
}

// Many loud voices lifted by the listener's gain add up far past full scale; the limiter
// turns the sum down instead of letting it clip.
TEST_F(Loopback, ALoudMixIsLimitedBelowFullScale) {
  scene_.CreateObject("Ears").AddComponent<AudioListener>().gain = 2;
  for (int i = 0; i < 6; ++i) Source(Tone(2.0, 220.0 * (i + 1))).Play();
  scene_.RunFrame(0.02f);
  float peak = 0;
  for (int block = 0; block < 8; ++block) peak = std::max(peak, Render(4096).peak);
  EXPECT_GT(peak, 0.5f) << "the mix is loud";
  EXPECT_LE(peak, 1.001f) << "and never passes full scale";  // the limiter aims at 0 dBFS exactly
}

TEST(OpenALDevice, TheDefaultDeviceOpensOnTheNullDriver) {
  ASSERT_TRUE(kNullDriver);
  Scene scene;
  AudioSystem& audio = scene.Service<AudioSystem>();
  audio.OpenOutput();
  EXPECT_EQ(audio.outputName(), "openal");
  auto clip = Tone(0.5, 440);
  clip->SetPath("generated/tone");
  SoundSource& s = scene.CreateObject("Tone").AddComponent<SoundSource>();
  s.clip = AssetRef<SoundClip>(clip);
  scene.RunFrame(0.02f);  // plays on start
  EXPECT_TRUE(s.IsPlaying());
  ASSERT_EQ(audio.playbackLog().size(), 1u);
  scene.Destroy(&s.sceneObject());
  EXPECT_TRUE(audio.PlayingSources().empty());
}

}  // namespace
}  // namespace cb::test
