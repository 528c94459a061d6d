#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>

#include "apps/soundgen/game_sounds.h"
#include "engine/audio/sound_clip.h"

namespace cb::test {
namespace {

std::vector<uint8_t> ReadFile(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(GameSounds, TheGeneratorIsDeterministicAndTheCommittedFilesAreItsOutput) {
  const auto first = soundgen::GenerateGameSounds();
  const auto second = soundgen::GenerateGameSounds();
  ASSERT_EQ(first.size(), second.size());
  std::set<std::string> generated;
  for (size_t i = 0; i < first.size(); ++i) {
    SCOPED_TRACE(first[i].fileName);
    EXPECT_EQ(first[i].fileName, second[i].fileName);
    EXPECT_TRUE(first[i].wav == second[i].wav) << "two runs differ";
    EXPECT_TRUE(ReadFile("assets/sounds/" + first[i].fileName) == first[i].wav)
        << "assets/sounds/ is stale: rebuild and run `soundgen assets/sounds` from the repository root";
    generated.insert(first[i].fileName);
  }
  std::set<std::string> committed;
  for (const auto& e : std::filesystem::directory_iterator("assets/sounds"))
    if (e.path().extension() == ".wav") committed.insert(e.path().filename().string());
  EXPECT_EQ(committed, generated) << "a WAV under assets/sounds/ that the generator does not write";
}

// The clips the sound manager names, by their clip fields.
TEST(GameSounds, EveryClipTheGameNamesIsAShortLoudMonoClip) {
  const std::set<std::string> expected = {
      "open_cage.wav", "pick_up_coin.wav", "player_shoot.wav", "boss_shoot.wav",
      "enemy_shoot.wav", "ally_shoot.wav", "melee_attack.wav", "melee_swoosh.wav",
      "rocket_launcher_shoot.wav", "rocket_launcher_fly.wav", "rocket_launcher_explode.wav",
      "footstep1.wav", "footstep2.wav", "body_fall.wav", "body_hit.wav", "die.wav",
      "enemy_spots_player.wav", "boss_die.wav", "boss_gate_open.wav"};
  std::set<std::string> names;
  std::set<std::vector<int16_t>> distinct;
  for (const auto& sound : soundgen::GenerateGameSounds()) {
    SCOPED_TRACE(sound.fileName);
    names.insert(sound.fileName);
    auto clip = DecodeWav(sound.wav, sound.fileName);
    EXPECT_EQ(clip->channels(), 1);
    EXPECT_EQ(clip->sampleRate(), 22050);
    EXPECT_GT(clip->duration(), 0.1);
    EXPECT_LE(clip->duration(), 2.0);
    int peak = 0;
    for (int16_t s : clip->samples()) peak = std::max(peak, std::abs(static_cast<int>(s)));
    EXPECT_NEAR(peak / 32767.0, 0.89, 0.01) << "normalised to -1 dBFS";
    distinct.insert(clip->samples());
  }
  EXPECT_EQ(names, expected);
  EXPECT_EQ(distinct.size(), expected.size()) << "two clips came out the same";
}

// The rocket's flight sound loops for as long as the rocket flies. Played twice in a row, the
// seam must look like any other point of the sound: the step from the last sample to the
// first no bigger than the steps inside, and the level on either side of it no lower than
// inside (a fade at the ends would make every loop dip).
TEST(GameSounds, TheFlightLoopHasNoSeam) {
  for (const auto& sound : soundgen::GenerateGameSounds()) {
    if (sound.fileName != "rocket_launcher_fly.wav") continue;
    const auto clip = DecodeWav(sound.wav, sound.fileName);
    std::vector<double> twice(clip->samples().begin(), clip->samples().end());
    twice.insert(twice.end(), clip->samples().begin(), clip->samples().end());
    const size_t n = clip->samples().size();
    constexpr size_t kWindow = 110;  // 5 ms
    auto rms = [&](size_t from) {
      double sum = 0;
      for (size_t k = 0; k < kWindow; ++k) sum += twice[from + k] * twice[from + k];
      return std::sqrt(sum / kWindow);
    };
    std::vector<double> steps, levels;
    for (size_t i = 1; i < n; ++i) steps.push_back(std::fabs(twice[i] - twice[i - 1]));
    for (size_t i = kWindow; i + 2 * kWindow < n; i += kWindow / 2) levels.push_back(rms(i));
    std::sort(steps.begin(), steps.end());
    std::sort(levels.begin(), levels.end());
    EXPECT_LE(std::fabs(twice[n] - twice[n - 1]), steps[steps.size() * 99 / 100]);
    EXPECT_GE(rms(n - kWindow), levels.front());
    EXPECT_GE(rms(n), levels.front());
    return;
  }
  FAIL() << "no flight loop";
}

}  // namespace
}  // namespace cb::test
