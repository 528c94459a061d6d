/*
 * Keeps a list of voices, each tying a SoundSource to a backend voice id, and the source's voice_
 * mirrors that id, with 0 for none. Play starts and logs a voice, AfterLateUpdate refreshes the
 * voices and ends finished ones, and EndVoice clears both sides together. Sources marked
 * destroyAfterPlaying are queued and their objects destroyed at the end of AfterLateUpdate.
 */
#include "engine/audio/audio_system.h"

#include <algorithm>
#include <cstdio>

#include "engine/audio/audio_listener.h"
#include "engine/audio/openal_backend.h"
#include "engine/audio/sound_source.h"
#include "engine/core/scene.h"

namespace cb {

namespace {
constexpr float kMinimumPitch = 1.0f / 64;  // six octaves down
}  // namespace

AudioSystem::AudioSystem(Scene& scene) : SceneService(scene) {}
AudioSystem::~AudioSystem() = default;

void AudioSystem::UseSilentOutput() { UseBackend(MakeSilentBackend()); }

void AudioSystem::UseBackend(std::unique_ptr<AudioBackend> backend) {
  // The old voices belong to the old output: their sources simply stop playing.
  for (Voice& v : voices_)
    if (SoundSource* s = v.source.get()) s->voice_ = 0;
  // Sources were reset first, because an id from the old output could name a different voice in
  // the new one.
  voices_.clear();
  backend_ = std::move(backend);
  // ApplyOutputGain skips values that have not changed, so a new output must be given the current
  // gain here.
  if (backend_) backend_->SetOutputGain(outputGain_);
  // A new output starts unpaused; if the scene is paused, the next AfterLateUpdate sees the
  // difference and pauses it.
  outputPaused_ = false;
}

void AudioSystem::OpenOutput() {
  if (backend_) return;
  std::string why;
  if (auto device = OpenALBackend::OpenDefaultDevice(&why)) {
    backend_ = std::move(device);
    backend_->SetOutputGain(outputGain_);
    return;
  }
  // One notice per scene; the game plays on without sound.
  std::fprintf(stderr, "cagebreak: no sound device (%s); playing without sound\n", why.c_str());
  backend_ = MakeSilentBackend();
}

AudioBackend& AudioSystem::backend() {
  if (!backend_) OpenOutput();
  return *backend_;
}

std::string_view AudioSystem::outputName() { return backend().name(); }

void AudioSystem::AddListener(AudioListener& listener) { listeners_.push_back(Ref<AudioListener>(listener)); }

void AudioSystem::RemoveListener(AudioListener& listener) {
  // Also drops references whose listener is already gone.
  std::erase_if(listeners_, [&](const Ref<AudioListener>& l) { return l.get() == &listener || !l; });
}

// Resets to the world origin, no rotation and gain 1, then takes the first live listener, so the
// defaults stand when there is none.
void AudioSystem::UpdateListener() {
  listenerPosition_ = Vec3{};
  listenerRotation_ = Quat{};
  listenerGain_ = 1;
  for (const Ref<AudioListener>& l : listeners_) {
    if (!l) continue;
    listenerPosition_ = l->transform().position();
    listenerRotation_ = l->transform().rotation();
    listenerGain_ = std::max(0.0f, l->gain);
    break;
  }
  ApplyOutputGain();
}

void AudioSystem::SetMasterGain(float gain) {
  masterGain_ = std::max(0.0f, gain);
  ApplyOutputGain();
}

void AudioSystem::ApplyOutputGain() {
  const float gain = masterGain_ * listenerGain_;
  // Runs each time the listener is refreshed, so the backend is called only when the product
  // changes. Master 0.5 with listener gain 2 gives 1, equal to the initial value, and sends
  // nothing.
  if (gain == outputGain_) return;
  outputGain_ = gain;
  if (backend_) backend_->SetOutputGain(gain);
}

VoiceSettings AudioSystem::SettingsFor(const SoundSource& source) const {
  VoiceSettings s;
  // Both outputs hear the same: no negative gain, and a pitch floor because OpenAL refuses
  // zero (a silent voice at pitch 0 would also never end).
  s.gain = std::max(0.0f, source.volume);
  s.pitch = std::max(kMinimumPitch, source.pitch);
  s.loop = source.loop;
  const float blend = std::clamp(source.spatialBlend, 0.0f, 1.0f);
  const Vec3 offset = source.transform().position() - listenerPosition_;
  // The inverse rotation turns the world offset into the listener's frame. With an unrotated
  // listener at z 4, a source at z 10 and blend 0.5, the offset of 6 becomes 3 ahead.
  s.listenerRelativePosition = (listenerRotation_.Inverse() * offset) * blend;
  s.minDistance = source.minDistance;
  s.maxDistance = source.maxDistance;
  return s;
}

void AudioSystem::Play(SoundSource& source) {
  if (!source.clip || !source.isActiveAndEnabled() || source.destroyed()) return;
  if (source.voice_ != 0) {
    // Restarting: the old playback is replaced, which is not an end of playing.
    auto it = std::find_if(voices_.begin(), voices_.end(),
                           [&](const Voice& v) { return v.id == source.voice_; });
    if (it != voices_.end()) {
      backend().Stop(it->id);
      voices_.erase(it);
    }
    source.voice_ = 0;
  }
  // The frame update skips the listener while no voice exists, so its stored position may be old;
  // refresh it before placing the new voice.
  UpdateListener();
  const VoiceId id = backend().Start(source.clip.shared(), SettingsFor(source));

  PlaybackRecord record;
  record.clipPath = source.clip->path();
  record.volume = source.volume;
  record.pitch = source.pitch;
  record.loop = source.loop;
  record.startTime = scene().time().time();
  record.objectName = source.sceneObject().name();
  record.position = source.transform().position();
  log_.push_back(std::move(record));
  // The 4097th entry pushes out the oldest; playCount_ goes on counting.
  if (log_.size() > kPlaybackLogCapacity) log_.pop_front();
  ++playCount_;

  if (id == 0) {
    // The output had no voice left: this playback is over before it began.
    if (source.destroyAfterPlaying) selfDestructing_.push_back(Ref<SceneObject>(source.sceneObject()));
    return;
  }
  voices_.push_back(Voice{Ref<SoundSource>(source), id});
  source.voice_ = id;
}

void AudioSystem::Stop(SoundSource& source) {
  if (source.voice_ == 0) return;
  for (size_t i = 0; i < voices_.size(); ++i)
    if (voices_[i].id == source.voice_) return EndVoice(i);
  source.voice_ = 0;
}

// Both finished voices and those halted through Stop end here, so either way a destroyAfterPlaying
// source queues its object. The voice is copied first because the erase invalidates its slot.
void AudioSystem::EndVoice(size_t index) {
  Voice voice = voices_[index];
  voices_.erase(voices_.begin() + static_cast<std::ptrdiff_t>(index));
  if (backend_) backend_->Stop(voice.id);
  SoundSource* source = voice.source.get();
  if (!source) return;
  source->voice_ = 0;
  if (source->destroyAfterPlaying) selfDestructing_.push_back(Ref<SceneObject>(source->sceneObject()));
}

bool AudioSystem::IsPlaying(const SoundSource& source) const {
  return source.voice_ != 0 && backend_ && backend_->IsPlaying(source.voice_);
}

double AudioSystem::PlaybackPosition(const SoundSource& source) const {
  return IsPlaying(source) ? backend_->PlaybackPosition(source.voice_) : 0.0;
}

// Voices that have finished but are not yet collected by AfterLateUpdate are left out. A voice in
// the list implies an open backend, as Play opens it before adding one.
std::vector<SoundSource*> AudioSystem::PlayingSources() const {
  std::vector<SoundSource*> out;
  for (const Voice& v : voices_)
    if (SoundSource* s = v.source.get(); s && backend_->IsPlaying(v.id)) out.push_back(s);
  return out;
}

void AudioSystem::AfterLateUpdate() {
  // Checked even with no voices, so that a sound started during a pause finds the output already
  // held.
  if (backend_ && outputPaused_ != scene().time().paused()) {
    outputPaused_ = scene().time().paused();
    backend_->SetPaused(outputPaused_);
  }
  if (backend_ && !voices_.empty()) {
    UpdateListener();
    for (size_t i = 0; i < voices_.size();) {
      SoundSource* s = voices_[i].source.get();
      if (!s) {  // a source always stops when destroyed; this only guards the bookkeeping
        backend_->Stop(voices_[i].id);
        voices_.erase(voices_.begin() + static_cast<std::ptrdiff_t>(i));
        continue;
      }
      backend_->Update(voices_[i].id, SettingsFor(*s));
      ++i;
    }
    // Comes after the updates, so this frame's pitch and loop settings govern the step, and before
    // the check for finished voices, so a voice that runs out now ends in this same frame.
    backend_->Advance(scene().time().deltaTime());
    for (size_t i = 0; i < voices_.size();) {
      if (backend_->IsPlaying(voices_[i].id)) {
        ++i;
        continue;
      }
      // EndVoice erases this slot and the next voice moves into it, so the index stays put.
      EndVoice(i);
    }
  }
  // Destroying an object can stop further self-destructing sources below it.
  while (!selfDestructing_.empty()) {
    std::vector<Ref<SceneObject>> batch;
    // Swapping empties the queue before any Destroy, so sources that stop meanwhile append to a
    // fresh list instead of the one being walked; the outer loop then takes them.
    batch.swap(selfDestructing_);
    for (const Ref<SceneObject>& o : batch)
      if (o) scene().Destroy(o.get());
  }
}

}  // namespace cb
