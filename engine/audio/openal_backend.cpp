#include "engine/audio/openal_backend.h"

#include <dlfcn.h>

#include <algorithm>
#include <cassert>
#include <cstdlib>
#include <map>

#include "engine/audio/sound_clip.h"
#include "engine/platform/openal.h"

namespace cb {

namespace {
// OpenAL Soft turns its limiter on by itself only for integer output; ask for it everywhere.
constexpr ALCint kLimited[] = {ALC_OUTPUT_LIMITER_SOFT, ALC_TRUE, 0};
}  // namespace

namespace {

void IgnoreAlsaError(const char*, int, const char*, int, const char*, ...) {}

// A machine without a sound device makes OpenAL Soft and the ALSA library below it print a
// dozen lines while they look for one; the game says it in one line of its own instead
// (AudioSystem::OpenOutput). OpenAL reads ALSOFT_LOGLEVEL at its first call, so this runs
// before any; a level the user set is kept. ALSA's messages go through a handler of the
// process-wide library, which OpenAL loads by name too.
void QuietenSoundLibraries() {
  static const bool done = [] {
    setenv("ALSOFT_LOGLEVEL", "0", 0);
#ifndef __EMSCRIPTEN__  // a browser's sound has no ALSA beneath it
    if (void* alsa = dlopen("libasound.so.2", RTLD_LAZY | RTLD_LOCAL)) {
      using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
      using SetHandler = int (*)(Handler);
      if (auto set = reinterpret_cast<SetHandler>(dlsym(alsa, "snd_lib_error_set_handler"))) set(&IgnoreAlsaError);
      // Kept open: the handler must stay installed for as long as OpenAL may use ALSA.
    }
#endif
    return true;
  }();
  (void)done;
}

}  // namespace

struct OpenALBackend::Impl {
  ALCdevice* device = nullptr;
  ALCcontext* context = nullptr;
  bool loopback = false;
  LPALCRENDERSAMPLESSOFT renderSamples = nullptr;
  // One buffer per clip, uploaded on first play. The clip is held so its address stays a
  // unique key for as long as the buffer lives.
  std::map<const SoundClip*, std::pair<std::shared_ptr<const SoundClip>, ALuint>> buffers;
  std::map<VoiceId, ALuint> sources;
  VoiceId lastId = 0;
  bool paused = false;

  // OpenAL has one current context per process; several scenes may each hold a device.
  void Bind() const { alcMakeContextCurrent(context); }

  ALuint BufferFor(const std::shared_ptr<const SoundClip>& clip) {
    if (auto it = buffers.find(clip.get()); it != buffers.end()) return it->second.second;
    ALuint buffer = 0;
    alGetError();
    alGenBuffers(1, &buffer);
    if (alGetError() != AL_NO_ERROR) return 0;
    const ALenum format = clip->channels() == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
    alBufferData(buffer, format, clip->samples().data(),
                 static_cast<ALsizei>(clip->samples().size() * sizeof(int16_t)), clip->sampleRate());
    if (alGetError() != AL_NO_ERROR) {
      alDeleteBuffers(1, &buffer);
      return 0;
    }
    buffers[clip.get()] = {clip, buffer};
    return buffer;
  }

  static void Apply(ALuint source, const VoiceSettings& s) {
    alSourcef(source, AL_GAIN, std::max(0.0f, s.gain));
    // OpenAL refuses a pitch of zero or below.
    alSourcef(source, AL_PITCH, std::max(0.01f, s.pitch));
    alSourcei(source, AL_LOOPING, s.loop ? AL_TRUE : AL_FALSE);
    // Positions arrive listener-relative in our left-handed frame (z forward); OpenAL's
    // listener looks down -z.
    alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
    const Vec3 p = s.listenerRelativePosition;
    alSource3f(source, AL_POSITION, p.x, p.y, -p.z);
    alSourcef(source, AL_REFERENCE_DISTANCE, std::max(0.001f, s.minDistance));
    alSourcef(source, AL_MAX_DISTANCE, std::max(s.minDistance, s.maxDistance));
  }

  bool CreateContext(const ALCint* attributes, std::string* error) {
    context = alcCreateContext(device, attributes);
    if (!context) {
      if (error) *error = "OpenAL could not create a context on the device";
      return false;
    }
    Bind();
    alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
    return true;
  }

  ~Impl() {
    if (context) {
      Bind();
      for (auto& [id, source] : sources) alDeleteSources(1, &source);
      for (auto& [clip, entry] : buffers) alDeleteBuffers(1, &entry.second);
      alcMakeContextCurrent(nullptr);
      alcDestroyContext(context);
    }
    if (device) alcCloseDevice(device);
  }
};

OpenALBackend::OpenALBackend(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
OpenALBackend::~OpenALBackend() = default;

std::unique_ptr<OpenALBackend> OpenALBackend::OpenDefaultDevice(std::string* error) {
  QuietenSoundLibraries();
  auto impl = std::make_unique<Impl>();
  impl->device = alcOpenDevice(nullptr);
  if (!impl->device) {
    if (error) *error = "OpenAL found no output device";
    return nullptr;
  }
  // The limiter is OpenAL Soft's extension; the browser's OpenAL refuses a context that asks
  // for an attribute it does not know, and would play nothing.
  const bool limiter = alcIsExtensionPresent(impl->device, "ALC_SOFT_output_limiter");
  if (!impl->CreateContext(limiter ? kLimited : nullptr, error)) return nullptr;
  return std::unique_ptr<OpenALBackend>(new OpenALBackend(std::move(impl)));
}

std::unique_ptr<OpenALBackend> OpenALBackend::OpenLoopback(int sampleRate, std::string* error) {
  QuietenSoundLibraries();
  if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback")) {
    if (error) *error = "OpenAL lacks ALC_SOFT_loopback";
    return nullptr;
  }
  auto openLoopback = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(
      alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
  auto impl = std::make_unique<Impl>();
  impl->loopback = true;
  impl->renderSamples =
      reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
  impl->device = openLoopback ? openLoopback(nullptr) : nullptr;
  if (!impl->device || !impl->renderSamples) {
    if (error) *error = "OpenAL could not open a loopback device";
    return nullptr;
  }
  const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT,
                               ALC_FORMAT_TYPE_SOFT,     ALC_FLOAT_SOFT,
                               ALC_FREQUENCY,            sampleRate,
                               ALC_OUTPUT_LIMITER_SOFT,  ALC_TRUE,
                               0};
  if (!impl->CreateContext(attributes, error)) return nullptr;
  return std::unique_ptr<OpenALBackend>(new OpenALBackend(std::move(impl)));
}

VoiceId OpenALBackend::Start(const std::shared_ptr<const SoundClip>& clip, const VoiceSettings& s) {
  impl_->Bind();
  const ALuint buffer = impl_->BufferFor(clip);
  if (!buffer) return 0;
  ALuint source = 0;
  alGetError();
  alGenSources(1, &source);
  if (alGetError() != AL_NO_ERROR) return 0;  // every source is in use
  alSourcei(source, AL_BUFFER, static_cast<ALint>(buffer));
  Impl::Apply(source, s);
  alSourcePlay(source);
  if (impl_->paused) alSourcePause(source);
  const VoiceId id = ++impl_->lastId;
  impl_->sources[id] = source;
  return id;
}

void OpenALBackend::Update(VoiceId v, const VoiceSettings& s) {
  auto it = impl_->sources.find(v);
  if (it == impl_->sources.end()) return;
  impl_->Bind();
  Impl::Apply(it->second, s);
}

void OpenALBackend::Stop(VoiceId v) {
  auto it = impl_->sources.find(v);
  if (it == impl_->sources.end()) return;
  impl_->Bind();
  alSourceStop(it->second);
  alDeleteSources(1, &it->second);
  impl_->sources.erase(it);
}

bool OpenALBackend::IsPlaying(VoiceId v) const {
  auto it = impl_->sources.find(v);
  if (it == impl_->sources.end()) return false;
  impl_->Bind();
  ALint state = AL_STOPPED;
  alGetSourcei(it->second, AL_SOURCE_STATE, &state);
  return state == AL_PLAYING || state == AL_PAUSED;
}

double OpenALBackend::PlaybackPosition(VoiceId v) const {
  auto it = impl_->sources.find(v);
  if (it == impl_->sources.end()) return 0.0;
  impl_->Bind();
  ALfloat seconds = 0;
  alGetSourcef(it->second, AL_SEC_OFFSET, &seconds);
  return seconds;
}

void OpenALBackend::SetOutputGain(float gain) {
  impl_->Bind();
  // The listener's gain, unlike a source's, may exceed 1.
  alListenerf(AL_GAIN, std::max(0.0f, gain));
}

void OpenALBackend::SetPaused(bool paused) {
  if (paused == impl_->paused) return;
  impl_->paused = paused;
  impl_->Bind();
  for (auto& [id, source] : impl_->sources) {
    ALint state = AL_STOPPED;
    alGetSourcei(source, AL_SOURCE_STATE, &state);
    if (paused && state == AL_PLAYING) alSourcePause(source);
    if (!paused && state == AL_PAUSED) alSourcePlay(source);
  }
}

void OpenALBackend::RenderStereoFloat(float* out, int frames) {
  assert(impl_->loopback && "RenderStereoFloat needs a loopback device (OpenLoopback)");
  if (!impl_->loopback || frames <= 0) return;
  impl_->Bind();
  impl_->renderSamples(impl_->device, out, frames);
}

}  // namespace cb
