// Costs of sound: the AudioSystem's per-frame pass over playing sources, the one-shot sound
// object cycle the game runs for every shot (clone, play, end, self-destruct), and OpenAL
// Soft's mixing of many voices (loopback device, so no sound card is needed).
#include <benchmark/benchmark.h>

#include <cmath>

#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_system.h"
#include "engine/audio/openal_backend.h"
#include "engine/audio/sound_source.h"
#include "engine/core/scene.h"

namespace cb {
namespace {

AssetRef<SoundClip> ToneClip(double seconds) {
  std::vector<int16_t> s(static_cast<size_t>(seconds * 22050));
  for (size_t i = 0; i < s.size(); ++i)
    s[i] = static_cast<int16_t>(std::lround(12000 * std::sin(0.125 * static_cast<double>(i))));
  auto clip = std::make_shared<SoundClip>(22050, 1, std::move(s));
  clip->SetPath("bench/tone");
  return AssetRef<SoundClip>(clip);
}

// One frame with N positional looping sources that all move (silent output).
void BM_AudioFrameWithPlayingSources(benchmark::State& state) {
  Scene scene;
  scene.Service<AudioSystem>().UseSilentOutput();
  scene.CreateObject("Camera").AddComponent<AudioListener>();
  const auto clip = ToneClip(1.0);
  const int n = static_cast<int>(state.range(0));
  std::vector<SoundSource*> sources;
  for (int i = 0; i < n; ++i) {
    SoundSource& s = scene.CreateObject("s").AddComponent<SoundSource>();
    s.clip = clip;
    s.loop = true;
    s.spatialBlend = 1;
    sources.push_back(&s);
  }
  scene.RunFrame(1.0f / 60);
  float x = 0;
  for (auto _ : state) {
    x += 0.01f;
    for (SoundSource* s : sources) s->transform().SetPosition({x, 0, 1});
    scene.RunFrame(1.0f / 60);
  }
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_AudioFrameWithPlayingSources)->Arg(16)->Arg(256)->Unit(benchmark::kMicrosecond);

// The sound manager's cycle for one shot: clone the sound template under a fighter, set
// clip and volume, play; the clip ends and the object removes itself.
void BM_OneShotSoundObjectCycle(benchmark::State& state) {
  Scene scene;
  scene.Service<AudioSystem>().UseSilentOutput();
  SceneObject& fighter = scene.CreateObject("Fighter");
  SoundSource& original = scene.CreateObject("SoundTemplate").AddComponent<SoundSource>();
  original.playOnStart = false;
  original.destroyAfterPlaying = true;
  original.sceneObject().SetActive(false);
  const auto clip = ToneClip(1.0 / 60);  // ends one frame after it starts
  for (auto _ : state) {
    SceneObject& copy = scene.Clone(original.sceneObject(), &fighter);
    copy.SetActive(true);
    SoundSource& s = *copy.GetComponent<SoundSource>();
    s.clip = clip;
    s.volume = 0.5f;
    s.Play();
    scene.RunFrame(1.0f / 60);
    scene.RunFrame(1.0f / 60);
  }
  if (scene.objectCount() != 2) state.SkipWithError("sound objects were left behind");
}
BENCHMARK(BM_OneShotSoundObjectCycle)->Unit(benchmark::kMicrosecond);

// OpenAL Soft mixing N mono voices into 1024 stereo float frames at 44.1 kHz (23 ms of
// sound); positional voices go through its panning.
void BM_OpenALMixVoices(benchmark::State& state) {
  std::string why;
  auto backend = OpenALBackend::OpenLoopback(44100, &why);
  if (!backend) {
    state.SkipWithError(why.c_str());
    return;
  }
  OpenALBackend* device = backend.get();
  Scene scene;
  scene.Service<AudioSystem>().UseBackend(std::move(backend));
  const auto clip = ToneClip(2.0);
  const int n = static_cast<int>(state.range(0));
  for (int i = 0; i < n; ++i) {
    SoundSource& s = scene.CreateObject("s").AddComponent<SoundSource>();
    s.clip = clip;
    s.loop = true;
    s.volume = 1.0f / n;
    s.spatialBlend = 1;
    s.transform().SetPosition({static_cast<float>(i % 7) - 3, 0, 2});
  }
  scene.RunFrame(1.0f / 60);
  std::vector<float> out(2 * 1024);
  for (auto _ : state) {
    device->RenderStereoFloat(out.data(), 1024);
    benchmark::DoNotOptimize(out.data());
  }
  state.SetItemsProcessed(state.iterations() * n * 1024);
}
BENCHMARK(BM_OpenALMixVoices)->Arg(8)->Arg(64)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace cb
