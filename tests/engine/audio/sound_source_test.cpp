/*
 * Plays sound sources on a silent output and checks when they start, end, loop, restart and remove
 * their objects. The tests set up a source, call Play or let the first frame start it, then step
 * the scene in frames of 1/8 s and read the result from the playback log, the list of playing
 * sources and the source itself. The frame in which a voice starts uses up none of its clip, so
 * frame counts here are one higher than the clip length suggests. The last test swaps the silent
 * output for one that records the settings it is given.
 */
#include <gtest/gtest.h>

#include "audio_fixture.h"

namespace cb::test {
namespace {

TEST_F(AudioScene, EachPlayIsLoggedWithClipVolumePitchLoopTimeAndObject) {
  auto shot = Clip("sounds/shot.wav", 0.5);
  auto fly = Clip("sounds/fly.wav", 1.0);
  Frames(2);  // game time 0.25
  SoundSource& a = Source("ShotSound", shot);
  a.transform().SetPosition({1, 2, 3});
  a.volume = 0.7f;
  a.pitch = 1.2f;
  a.Play();
  SoundSource& b = Source("FlySound", fly);
  b.loop = true;
  b.Play();

  ASSERT_EQ(audio_.playbackLog().size(), 2u);
  const PlaybackRecord& r = audio_.playbackLog()[0];
  EXPECT_EQ(r.clipPath, "sounds/shot.wav");
  EXPECT_FLOAT_EQ(r.volume, 0.7f);
  EXPECT_FLOAT_EQ(r.pitch, 1.2f);
  EXPECT_FALSE(r.loop);
  // Two frames of 0.125 s ran before Play, so the record carries game time 0.25.
  EXPECT_DOUBLE_EQ(r.startTime, 0.25);
  EXPECT_EQ(r.objectName, "ShotSound");
  EXPECT_EQ(r.position, (Vec3{1, 2, 3}));
  EXPECT_EQ(audio_.playbackLog()[1].clipPath, "sounds/fly.wav");
  EXPECT_TRUE(audio_.playbackLog()[1].loop);
  EXPECT_EQ(audio_.playCount(), 2u);
  EXPECT_EQ(audio_.PlayingSources(), (std::vector<SoundSource*>{&a, &b}));
  EXPECT_EQ(audio_.outputName(), "silent");
}

TEST_F(AudioScene, ANonLoopingClipPlaysForItsLengthOverPitchInGameTime) {
  // The expected count is 0.5 / (pitch * timeScale * 0.125), rounded up. Pitch 1.5 gives 2.67, so
  // 3 frames; pitch -1 is raised to 1/64, which stretches the clip to 32 s, or 256 frames.
  struct Case {
    float pitch;
    float timeScale;
    int frames;  // frames after the one it started in
  };
  // A half-second clip and 1/8 s frames.
  // A pitch of 0 or below is raised to 1/64 (OpenAL refuses 0): slow, but it ends.
  const Case cases[] = {{1, 1, 4}, {2, 1, 2}, {0.5f, 1, 8}, {1, 0.5f, 8}, {1.5f, 1, 3}, {-1, 1, 256}};
  auto clip = Clip("sounds/half.wav", 0.5);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "pitch " << c.pitch << ", time scale " << c.timeScale);
    // The scene is shared by all cases and keeps its time scale, so each case sets its own.
    scene_.time().SetTimeScale(c.timeScale);
    SoundSource& s = Source("s", clip);
    s.pitch = c.pitch;
    s.Play();
    EXPECT_TRUE(s.IsPlaying());
    Frames(1);  // the frame it started in
    EXPECT_TRUE(s.IsPlaying());
    // The limit of 500 is needed because the default of 200 would give up before the 256-frame
    // case ends.
    EXPECT_EQ(FramesUntil([&] { return !s.IsPlaying(); }, 500), c.frames);
    EXPECT_TRUE(audio_.PlayingSources().empty());
    EXPECT_FALSE(s.sceneObject().destroyed()) << "only self-destructing sources go";
  }
}

TEST_F(AudioScene, ALoopPlaysOnAndLoopingCanBeTurnedOnAndOffWhilePlaying) {
  auto clip = Clip("sounds/loop.wav", 0.5);
  SoundSource& looping = Source("looping", clip);
  looping.loop = true;
  looping.Play();
  // After the start frame, 40 frames of 1/8 s make 5 s, ten passes through the half-second clip.
  Frames(41);  // ten seconds
  EXPECT_TRUE(looping.IsPlaying());
  // The position wraps with each pass, so it stays below the clip length instead of counting total
  // time.
  EXPECT_GE(looping.playbackPosition(), 0.0);
  EXPECT_LT(looping.playbackPosition(), 0.5);

  // A rocket's flight sound starts as a one-shot and is set to loop afterwards.
  SoundSource& late = Source("late", clip);
  late.Play();
  Frames(2);
  late.loop = true;
  Frames(20);
  EXPECT_TRUE(late.IsPlaying());
  late.loop = false;
  // Turning the loop off lets the current pass play out, which takes at most 0.5 / 0.125 = 4
  // frames.
  const int left = FramesUntil([&] { return !late.IsPlaying(); });
  EXPECT_GE(left, 1);
  EXPECT_LE(left, 4);
}

TEST_F(AudioScene, PlaybackStopsWhenTheObjectGoesAwayOrTheSourceIsTurnedOff) {
  struct Case {
    const char* label;
    std::function<void(Scene&, SoundSource&, SceneObject& parent)> act;
  };
  const Case cases[] = {
      {"destroy object", [](Scene& sc, SoundSource& s, SceneObject&) { sc.Destroy(&s.sceneObject()); }},
      {"destroy parent", [](Scene& sc, SoundSource&, SceneObject& p) { sc.Destroy(&p); }},
      {"destroy component", [](Scene& sc, SoundSource& s, SceneObject&) { sc.Destroy(&s); }},
      {"deactivate object", [](Scene&, SoundSource& s, SceneObject&) { s.sceneObject().SetActive(false); }},
      {"deactivate parent", [](Scene&, SoundSource&, SceneObject& p) { p.SetActive(false); }},
      {"disable component", [](Scene&, SoundSource& s, SceneObject&) { s.SetEnabled(false); }},
      {"Stop", [](Scene&, SoundSource& s, SceneObject&) { s.Stop(); }},
  };
  auto clip = Clip("sounds/long.wav", 5.0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    SceneObject& fighter = scene_.CreateObject("Fighter");
    SoundSource& s = Source("sound", clip, &fighter);
    s.loop = true;
    s.Play();
    // A Ref turns false once its target is destroyed. The plain references s and fighter cannot
    // tell, so below they are used only after a check of their Ref.
    Ref<SceneObject> fighterRef(fighter);
    Ref<SoundSource> source(s);
    Frames(2);
    ASSERT_TRUE(s.IsPlaying());
    c.act(scene_, s, fighter);
    // Checked before another frame runs: the voice must be cut by the action itself, not by the
    // next update.
    EXPECT_TRUE(audio_.PlayingSources().empty());
    if (source) {
      EXPECT_FALSE(s.IsPlaying());
    }
    Frames(1);
    EXPECT_TRUE(audio_.PlayingSources().empty());
    // Coming back does not resume a sound that was cut off.
    if (source) {
      // Everything is switched back on because the loop does not know which switch the case turned
      // off. Source() cleared playOnStart, so a sound heard here could only be a wrongly resumed
      // voice.
      fighter.SetActive(true);
      s.sceneObject().SetActive(true);
      s.SetEnabled(true);
      Frames(1);
      EXPECT_FALSE(s.IsPlaying());
    }
    // Removes a surviving fighter and its sound, so the next case starts without them.
    if (fighterRef) scene_.Destroy(&fighter);
  }
}

TEST_F(AudioScene, ASelfDestructingSourceRemovesItsObjectWhenItsPlaybackEnds) {
  auto clip = Clip("sounds/hit.wav", 0.5);
  SceneObject& fighter = scene_.CreateObject("Fighter");
  SoundSource& original = Source("SoundTemplate", {});
  original.destroyAfterPlaying = true;
  // The template stays inactive and has no clip; the clones inherit destroyAfterPlaying from it.
  original.sceneObject().SetActive(false);

  // What the game's sound manager does: clone, set the clip, play.
  SceneObject& copy = scene_.Clone(original.sceneObject(), &fighter);
  // Activation has to come before Play, since Play on an inactive source does nothing.
  copy.SetActive(true);
  SoundSource& s = *copy.GetComponent<SoundSource>();
  s.clip = clip;
  s.Play();
  Ref<SceneObject> sound(copy);
  Frames(4);  // the start frame and three of the four it needs
  EXPECT_TRUE(sound);
  Frames(1);
  EXPECT_FALSE(sound) << "gone in the frame the clip ended";
  // Only the sound's own object is removed, not the parent it was attached to.
  EXPECT_FALSE(fighter.destroyed());

  // Stopping ends the playback too; a looping one lasts until its owner goes.
  SceneObject& stopped = scene_.Clone(original.sceneObject(), &fighter);
  stopped.SetActive(true);
  stopped.GetComponent<SoundSource>()->clip = clip;
  stopped.GetComponent<SoundSource>()->Play();
  SceneObject& looped = scene_.Clone(original.sceneObject(), &fighter);
  looped.SetActive(true);
  looped.GetComponent<SoundSource>()->clip = clip;
  looped.GetComponent<SoundSource>()->loop = true;
  looped.GetComponent<SoundSource>()->Play();
  Ref<SceneObject> stoppedRef(stopped), loopedRef(looped);
  Frames(1);
  stopped.GetComponent<SoundSource>()->Stop();
  EXPECT_TRUE(stoppedRef) << "removed at the end of the frame, not inside Stop";
  Frames(1);
  EXPECT_FALSE(stoppedRef);
  // Ten times the clip's length: a loop has no end of its own, so destroyAfterPlaying does not
  // trigger. Destroying the parent below is what takes it away.
  Frames(40);
  EXPECT_TRUE(loopedRef);
  scene_.Destroy(&fighter);
  EXPECT_FALSE(loopedRef);

  // A self-destructing source that never played stays.
  Frames(2);
  EXPECT_FALSE(original.sceneObject().destroyed());
}

TEST_F(AudioScene, PlayOnStartPlaysOnceAndPlayRestartsFromTheBeginning) {
  auto clip = Clip("sounds/amb.wav", 1.0);
  // Created without the Source() helper, which would turn playOnStart off.
  SoundSource& ambient = scene_.CreateObject("Ambient").AddComponent<SoundSource>();
  ambient.clip = clip;
  SoundSource& early = scene_.CreateObject("Early").AddComponent<SoundSource>();
  early.clip = clip;
  early.Play();  // before its Start: Start must not play it a second time
  SoundSource& silent = scene_.CreateObject("NoClip").AddComponent<SoundSource>();
  Frames(1);
  EXPECT_TRUE(ambient.IsPlaying());
  EXPECT_TRUE(early.IsPlaying());
  EXPECT_FALSE(silent.IsPlaying());
  // NoClip leaves no entry. Early comes first because its Play ran before the frame that started
  // Ambient.
  ASSERT_EQ(audio_.playbackLog().size(), 2u);
  EXPECT_EQ(audio_.playbackLog()[0].objectName, "Early");
  EXPECT_EQ(audio_.playbackLog()[1].objectName, "Ambient");

  Frames(4);
  // The start frame adds nothing and the next four add 4 * 0.125 = 0.5, exact in binary, so no
  // tolerance is needed.
  EXPECT_DOUBLE_EQ(early.playbackPosition(), 0.5);
  early.Play();
  EXPECT_DOUBLE_EQ(early.playbackPosition(), 0.0);
  EXPECT_EQ(audio_.PlayingSources().size(), 2u) << "a restart replaces the voice";
  EXPECT_EQ(audio_.playbackLog().size(), 3u);
}

TEST_F(AudioScene, PlayWithoutAClipOrOnAnInactiveSourceDoesNothing) {
  auto clip = Clip("sounds/x.wav", 1.0);
  SoundSource& noClip = Source("noClip", {});
  noClip.Play();
  SoundSource& inactive = Source("inactive", clip);
  inactive.sceneObject().SetActive(false);
  inactive.Play();
  SoundSource& disabled = Source("disabled", clip);
  disabled.SetEnabled(false);
  disabled.Play();
  // A frame runs before the checks, so a Play that was merely postponed would be caught as well.
  Frames(1);
  EXPECT_TRUE(audio_.playbackLog().empty());
  EXPECT_TRUE(audio_.PlayingSources().empty());
}

// Captures what the system hands its output, to check the listener-relative positions.
class CapturingBackend final : public AudioBackend {
 public:
  // Owned by the test, because the audio system takes over the backend itself. The vector must
  // stay alive as long as Start or Update can be called.
  std::vector<VoiceSettings>* last;
  explicit CapturingBackend(std::vector<VoiceSettings>* out) : last(out) {}
  std::string_view name() const override { return "capture"; }
  VoiceId Start(const std::shared_ptr<const SoundClip>&, const VoiceSettings& s) override {
    last->push_back(s);
    // Ids are the vector size after the push, so the first voice is 1 and Update finds its entry
    // at v - 1.
    return static_cast<VoiceId>(last->size());
  }
  // Overwrites in place, so entry i holds the latest settings of the voice started i-th, counting
  // from 0.
  void Update(VoiceId v, const VoiceSettings& s) override { (*last)[v - 1] = s; }
  void Stop(VoiceId) override {}
  // Voices never end on this output, so they keep receiving updates through the frames the test
  // runs.
  bool IsPlaying(VoiceId) const override { return true; }
  double PlaybackPosition(VoiceId) const override { return 0; }
  void Advance(double) override {}
};

TEST_F(AudioScene, PositionsAreHeardFromTheListenerScaledBySpatialBlend) {
  std::vector<VoiceSettings> voices;
  audio_.UseBackend(std::make_unique<CapturingBackend>(&voices));
  auto clip = Clip("sounds/x.wav", 1.0);
  // The listener at x = 10 faces +x, so +z is on its left.
  SceneObject& camera = scene_.CreateObject("Camera");
  camera.AddComponent<AudioListener>();
  camera.transform().SetPositionAndRotation({10, 0, 0}, Quat::AngleAxis(90, Vec3::Up()));
  const float blends[] = {1.0f, 0.5f, 0.0f, 2.0f};
  for (float blend : blends) {
    SoundSource& s = Source("s", clip);
    s.transform().SetPosition({10, 0, 5});
    s.spatialBlend = blend;
    s.volume = 0.25f;
    s.minDistance = 2;
    s.maxDistance = 30;
    s.Play();
  }
  // No frame has run yet, so these four entries are the settings computed inside Play.
  ASSERT_EQ(voices.size(), 4u);
  // The source lies 5 to the listener's left, so x is -5 times the blend: -5, -2.5 and 0, with
  // blend 2 treated as 1.
  const Vec3 expected[] = {{-5, 0, 0}, {-2.5f, 0, 0}, {0, 0, 0}, {-5, 0, 0}};  // blend clamped to 1
  for (size_t i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    EXPECT_NEAR(voices[i].listenerRelativePosition.x, expected[i].x, 1e-5f);
    EXPECT_NEAR(voices[i].listenerRelativePosition.y, expected[i].y, 1e-5f);
    EXPECT_NEAR(voices[i].listenerRelativePosition.z, expected[i].z, 1e-5f);
    // At distance 5, beyond minDistance 2, the gain is still the plain volume: falloff is not
    // applied here, and the distances are handed to the output along with it.
    EXPECT_FLOAT_EQ(voices[i].gain, 0.25f);
    EXPECT_FLOAT_EQ(voices[i].minDistance, 2);
    EXPECT_FLOAT_EQ(voices[i].maxDistance, 30);
  }
  // Movement of the source and of the listener reaches the output at the end of the frame.
  camera.transform().SetPosition({10, 0, 20});
  Frames(1);
  EXPECT_NEAR(voices[0].listenerRelativePosition.x, 15, 1e-4f);  // now behind-right: z = 5 - 20
  EXPECT_NEAR(voices[0].listenerRelativePosition.z, 0, 1e-4f);
  // Without an active listener sounds are heard from the origin facing +z.
  camera.SetActive(false);
  Frames(1);
  // With the origin as the ear and no rotation, the relative position equals the source's world
  // position, (10, 0, 5).
  EXPECT_NEAR(voices[0].listenerRelativePosition.x, 10, 1e-4f);
  EXPECT_NEAR(voices[0].listenerRelativePosition.z, 5, 1e-4f);
}

}  // namespace
}  // namespace cb::test
