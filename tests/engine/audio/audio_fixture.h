#pragma once
// A scene on the silent output with clips made in code: 1000 samples a second, so a clip's
// length in seconds is exact, and frames of 1/8 s, which add up without rounding.
#include <gtest/gtest.h>

#include <functional>

#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_system.h"
#include "engine/audio/sound_clip.h"
#include "engine/audio/sound_source.h"
#include "engine/core/scene.h"

namespace cb::test {

class AudioScene : public ::testing::Test {
 protected:
  static constexpr float kFrame = 0.125f;

  AudioScene() : scene_(Scene::Options{.assets = &assets_}), audio_(scene_.Service<AudioSystem>()) {
    audio_.UseSilentOutput();
  }

  AssetRef<SoundClip> Clip(const std::string& path, double seconds) {
    auto clip = std::make_shared<SoundClip>(1000, 1,
                                            std::vector<int16_t>(static_cast<size_t>(seconds * 1000), 1000));
    assets_.Add(SoundClip::kAssetType, path, clip);
    return AssetRef<SoundClip>(clip);
  }

  // A source that waits to be played, as a sound template's would.
  SoundSource& Source(const std::string& name, AssetRef<SoundClip> clip, SceneObject* parent = nullptr) {
    SoundSource& s = scene_.CreateObject(name, parent).AddComponent<SoundSource>();
    s.clip = std::move(clip);
    s.playOnStart = false;
    return s;
  }

  void Frames(int n) {
    for (int i = 0; i < n; ++i) scene_.RunFrame(kFrame);
  }
  // Frames run until `done` holds (at most `limit`); the count, or -1.
  int FramesUntil(const std::function<bool()>& done, int limit = 200) {
    for (int i = 1; i <= limit; ++i) {
      scene_.RunFrame(kFrame);
      if (done()) return i;
    }
    return -1;
  }

  AssetLibrary assets_;
  Scene scene_;
  AudioSystem& audio_;
};

}  // namespace cb::test
