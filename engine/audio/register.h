#pragma once
// What engine/audio offers scene files: its component types and the "sound" asset kind.
namespace cb {

class TypeRegistry;
class AssetLibrary;

// SoundSource, AudioListener.
void RegisterAudioTypes(TypeRegistry& registry);
// "sound": WAV files (PCM 8/16-bit or 32-bit float, mono or stereo), decoded once.
void RegisterAudioAssets(AssetLibrary& assets);

}  // namespace cb
