// Sound sources as a designer writes them: in a scene file, naming the shipped clips.
#include <gtest/gtest.h>

#include "engine/audio/audio_system.h"
#include "engine/audio/register.h"
#include "engine/audio/sound_source.h"
#include "engine/core/scene.h"
#include "engine/scene/register.h"
#include "engine/scene/scene_loader.h"

namespace cb::test {
namespace {

class AudioSceneFile : public ::testing::Test {
 protected:
  // The "assets" path is relative, so these tests need a working directory that contains that
  // folder.
  AudioSceneFile() : assets_("assets"), scene_(Scene::Options{.assets = &assets_}) {
    RegisterAudioTypes(types_);
    RegisterSceneAssets(assets_, types_);
    RegisterAudioAssets(assets_);
    scene_.Service<AudioSystem>().UseSilentOutput();
  }
  // Declaration order matters: scene_ is given a pointer to assets_, so the library must be built
  // before the scene and destroyed after it.
  TypeRegistry types_;
  AssetLibrary assets_;
  Scene scene_;
};

TEST_F(AudioSceneFile, ASourceInASceneFilePlaysAShippedClipOnStart) {
  // The fields do not mention playOnStart, so the sound below relies on its default being on.
  LoadSceneText(scene_, types_, R"({"objects": [
    {"name": "Camera", "components": [{"type": "AudioListener"}]},
    {"name": "Engine", "position": [0, 0, 4], "components": [{"type": "SoundSource", "fields": {
      "clip": "sounds/rocket_launcher_fly.wav", "volume": 0.5, "loop": true, "spatialBlend": 1}}]}
  ]})", "test.json");
  // Loading alone plays nothing that the test asks for; the first frame starts the components, and
  // that is where the source begins to play.
  scene_.RunFrame(0.02f);
  const AudioSystem& audio = *scene_.FindService<AudioSystem>();
  ASSERT_EQ(audio.playbackLog().size(), 1u);
  EXPECT_EQ(audio.playbackLog()[0].clipPath, "sounds/rocket_launcher_fly.wav");
  EXPECT_EQ(audio.playbackLog()[0].objectName, "Engine");
  SoundSource* s = scene_.FindComponent<SoundSource>();
  ASSERT_TRUE(s && s->clip);
  EXPECT_EQ(s->clip->sampleRate(), 22050);
  EXPECT_TRUE(s->IsPlaying());
}

TEST_F(AudioSceneFile, AMissingClipIsRefusedNamingTheClip) {
  try {
    LoadSceneText(scene_, types_, R"({"objects": [{"name": "S", "components": [
      {"type": "SoundSource", "fields": {"clip": "sounds/no_such_clip.wav"}}]}]})", "test.json");
    // Reached only when the load did not throw, which would mean that the missing clip was
    // accepted silently.
    ADD_FAILURE() << "loaded";
  } catch (const std::exception& e) {
    EXPECT_NE(std::string(e.what()).find("sounds/no_such_clip.wav"), std::string::npos) << e.what();
  }
}

}  // namespace
}  // namespace cb::test
