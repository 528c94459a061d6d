/*
 * Hooks sound into the engine's registries: two component types for scenes, and a loader that
 * turns an asset path into a decoded clip.
 */
#include "engine/audio/register.h"

#include "engine/audio/audio_listener.h"
#include "engine/audio/sound_clip.h"
#include "engine/audio/sound_source.h"
#include "engine/core/asset.h"
#include "engine/core/reflection.h"

namespace cb {

void RegisterAudioTypes(TypeRegistry& registry) {
  registry.Add<SoundSource>();
  registry.Add<AudioListener>();
}

void RegisterAudioAssets(AssetLibrary& assets) {
  assets.RegisterLoader(SoundClip::kAssetType, [](AssetLibrary& lib, const std::string& path) {
    // The unresolved path goes along for error messages.
    return std::shared_ptr<Asset>(LoadWavFile(lib.Resolve(path), path));
  });
}

}  // namespace cb
