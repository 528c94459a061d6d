#pragma once
// The game's sound effects, each made from a recipe of synthesiser parts. File names follow
// the sound manager's clip fields (playerShoot -> player_shoot.wav).
#include <cstdint>
#include <string>
#include <vector>

namespace cb::soundgen {

struct GeneratedSound {
  std::string fileName;  // under assets/sounds/
  std::vector<uint8_t> wav;
};

// Every clip, in a fixed order; the same bytes on every call.
std::vector<GeneratedSound> GenerateGameSounds();

}  // namespace cb::soundgen
