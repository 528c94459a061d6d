// soundgen: writes the game's generated sound effects as WAV files.
//   soundgen [output-folder]      (default: assets/sounds, run from the repository root)
// The files are committed; tests/apps/soundgen checks they match what this writes.
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "apps/soundgen/game_sounds.h"

int main(int argc, char** argv) {
  const std::filesystem::path folder = argc > 1 ? argv[1] : "assets/sounds";
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  if (ec) {
    std::fprintf(stderr, "soundgen: cannot create %s: %s\n", folder.string().c_str(), ec.message().c_str());
    return 1;
  }
  for (const auto& sound : cb::soundgen::GenerateGameSounds()) {
    const std::filesystem::path file = folder / sound.fileName;
    std::ofstream out(file, std::ios::binary);
    out.write(reinterpret_cast<const char*>(sound.wav.data()), static_cast<std::streamsize>(sound.wav.size()));
    if (!out) {
      std::fprintf(stderr, "soundgen: cannot write %s\n", file.string().c_str());
      return 1;
    }
    std::printf("%s (%zu bytes)\n", file.string().c_str(), sound.wav.size());
  }
  return 0;
}
