#include "apps/soundgen/game_sounds.h"

#include <cmath>
#include <numbers>

#include "apps/soundgen/synth.h"
#include "apps/soundgen/wav_writer.h"

namespace cb::soundgen {
namespace {

constexpr double kPi = std::numbers::pi;

// A part: a tone or filtered noise with its own envelope, ready to mix.
Signal Part(Signal s, const Curve& envelope) {
  Shape(s, envelope);
  return s;
}

Signal LowNoise(uint64_t seed, double seconds, const Curve& cutoff) {
  Signal s = Noise(seed).Make(seconds);
  Lowpass(s, cutoff);
  Lowpass(s, cutoff);  // two poles: a darker rumble
  return s;
}

Signal BandNoise(uint64_t seed, double seconds, const Curve& centre, double q) {
  Signal s = Noise(seed).Make(seconds);
  Bandpass(s, centre, q);
  return s;
}

Signal HighNoise(uint64_t seed, double seconds, double cutoff) {
  Signal s = Noise(seed).Make(seconds);
  Highpass(s, Constant(cutoff));
  return s;
}

// Shots: a pitch drop for the "pew" and a noise crack for the bang, heavier down the ranks.
Signal PlayerShoot() {
  const double T = 0.14;
  Signal s = Silence(T);
  MixInto(s, Part(Tone(T, Wave::SoftSquare, Glide(1400, 260, 0.12)), AttackDecay(0.001, 0.03)), 0, 0.6);
  MixInto(s, Part(HighNoise(11, T, 2000), AttackDecay(0.0005, 0.015)), 0, 0.8);
  return s;
}

Signal AllyShoot() {
  const double T = 0.14;
  Signal s = Silence(T);
  MixInto(s, Part(Tone(T, Wave::Triangle, Glide(1000, 300, 0.12)), AttackDecay(0.002, 0.035)), 0, 0.7);
  MixInto(s, Part(BandNoise(12, T, Constant(1500), 1.0), AttackDecay(0.001, 0.02)), 0, 0.9);
  return s;
}

Signal EnemyShoot() {
  const double T = 0.18;
  Signal tone = Tone(T, Wave::Saw, Glide(700, 140, 0.15));
  Lowpass(tone, Constant(3000));
  Signal s = Silence(T);
  MixInto(s, Part(tone, AttackDecay(0.001, 0.045)), 0, 0.7);
  MixInto(s, Part(LowNoise(13, T, Constant(1800)), AttackDecay(0.001, 0.03)), 0, 1.4);
  return s;
}

Signal BossShoot() {
  const double T = 0.4;
  Signal growl = Tone(T, Wave::Saw, Glide(220, 55, 0.3));
  Lowpass(growl, Constant(1200));
  Signal s = Silence(T);
  MixInto(s, Part(Tone(T, Wave::Sine, Glide(150, 45, 0.25)), AttackDecay(0.002, 0.12)), 0, 1.0);
  MixInto(s, Part(growl, AttackDecay(0.002, 0.09)), 0, 0.6);
  MixInto(s, Part(LowNoise(14, T, Constant(900)), AttackDecay(0.001, 0.06)), 0, 2.0);
  Saturate(s, 1.8);
  return s;
}

// Melee: a band of noise sweeping up and back down is the swing; a low punch the blow.
Signal MeleeSwoosh() {
  const double T = 0.32;
  auto along = [T](double t) { return std::sin(kPi * std::pow(std::min(t / T, 1.0), 0.7)); };
  Signal s = BandNoise(15, T, [&](double t) { return 400 + 2200 * along(t) * along(t); }, 2.0);
  Lowpass(s, Constant(4000));  // air, not hiss
  Shape(s, [&](double t) { return along(t) * along(t); });
  return s;
}

Signal MeleeAttack() {
  const double T = 0.2;
  Signal s = Silence(T);
  MixInto(s, Part(Tone(T, Wave::Sine, Glide(140, 50, 0.12)), AttackDecay(0.001, 0.05)), 0, 1.0);
  MixInto(s, Part(LowNoise(16, T, Constant(2500)), AttackDecay(0.0005, 0.012)), 0, 1.6);
  MixInto(s, Part(BandNoise(17, T, Constant(600), 1.5), AttackDecay(0.002, 0.04)), 0, 0.8);
  return s;
}

// Rockets: a thump and a rising whoosh at launch, a seamless engine roar in flight, and
// the explosion's noise closing from bright to dull over a deep boom.
Signal RocketLauncherShoot() {
  const double T = 0.6;
  Signal s = Silence(T);
  MixInto(s, Part(Tone(T, Wave::Sine, Glide(90, 40, 0.2)), AttackDecay(0.002, 0.08)), 0, 0.9);
  MixInto(s, Part(BandNoise(18, T, Glide(300, 1800, 0.5), 1.5), AttackDecay(0.03, 0.2)), 0, 1.2);
  MixInto(s, Part(HighNoise(19, T, 3000), AttackDecay(0.01, 0.15)), 0, 0.3);
  return s;
}

// One second whose end meets its start: the noise runs through its filters twice and the
// second pass is kept, so the filter state at the loop point is the same on both sides; the
// hums and the throb make whole cycles in the second.
Signal RocketLauncherFly() {
  const size_t n = static_cast<size_t>(kSampleRate);
  Signal noise = Noise(20).Make(1.0);
  Signal twice = noise;
  twice.insert(twice.end(), noise.begin(), noise.end());
  Signal rumble = twice, hiss = twice;
  Lowpass(rumble, Constant(500));
  Lowpass(rumble, Constant(500));
  Bandpass(hiss, Constant(1200), 3.0);
  Signal s(n);
  const Signal hum = Tone(1.0, Wave::Sine, Constant(110));
  const Signal fifth = Tone(1.0, Wave::Sine, Constant(165));
  for (size_t i = 0; i < n; ++i) {
    const double throb = 0.8 + 0.2 * std::sin(2 * kPi * 8 * TimeOf(i));
    s[i] = throb * (3.0 * rumble[n + i] + 0.6 * hiss[n + i] + 0.25 * hum[i] + 0.1 * fifth[i]);
  }
  return s;
}

Signal RocketLauncherExplode() {
  const double T = 1.3;
  Signal s = Silence(T);
  MixInto(s, Part(LowNoise(21, T, Glide(4000, 150, 1.0)), AttackDecay(0.003, 0.35)), 0, 2.0);
  MixInto(s, Part(Tone(T, Wave::Sine, Glide(70, 28, 0.8)), AttackDecay(0.004, 0.25)), 0, 1.0);
  // Crackle: sparse short bursts in the first 0.6 s.
  Noise pick(22);
  Signal crackle = Silence(T);
  for (size_t i = 0; i < crackle.size(); ++i) {
    if (TimeOf(i) < 0.6 && pick.Next() > 0.996) {
      const double a = pick.Next();
      for (size_t k = 0; k < 60 && i + k < crackle.size(); ++k)
        crackle[i + k] += a * std::exp(-static_cast<double>(k) / 12) * (k % 2 ? -1 : 1);
    }
  }
  Highpass(crackle, Constant(1500));
  MixInto(s, crackle, 0, 0.5);
  Saturate(s, 1.5);
  return s;
}

// Footsteps: a dull thud with a touch of scuff; the two differ in weight and timing so a run
// alternates between them.
Signal Footstep(uint64_t seed, double cutoff, double fromHz, double toHz, double scuffAt) {
  const double T = 0.12;
  Signal s = Silence(T);
  MixInto(s, Part(LowNoise(seed, T, Constant(cutoff)), AttackDecay(0.002, 0.025)), 0, 2.0);
  MixInto(s, Part(Tone(T, Wave::Sine, Glide(fromHz, toHz, 0.06)), AttackDecay(0.002, 0.03)), 0, 0.5);
  MixInto(s, Part(HighNoise(seed + 1, 0.05, 4000), AttackDecay(0.001, 0.008)), scuffAt, 0.15);
  return s;
}

// Bodies: a heavy landing with one bounce; a short smack when a body hits something.
Signal BodyFall() {
  const double T = 0.5;
  auto thud = [](uint64_t seed, double from, double to) {
    Signal s = Silence(0.3);
    MixInto(s, Part(Tone(0.3, Wave::Sine, Glide(from, to, 0.15)), AttackDecay(0.002, 0.07)), 0, 1.0);
    MixInto(s, Part(LowNoise(seed, 0.3, Constant(400)), AttackDecay(0.002, 0.06)), 0, 3.0);
    return s;
  };
  Signal s = Silence(T);
  MixInto(s, thud(25, 85, 40), 0, 1.0);
  MixInto(s, thud(26, 110, 60), 0.17, 0.45);
  MixInto(s, Part(BandNoise(27, T, Constant(1500), 1.0), AttackDecay(0.01, 0.1)), 0, 0.15);
  s.resize(Silence(T).size());
  return s;
}

Signal BodyHit() {
  const double T = 0.16;
  Signal s = Silence(T);
  MixInto(s, Part(BandNoise(28, T, Constant(900), 1.5), AttackDecay(0.001, 0.025)), 0, 1.0);
  MixInto(s, Part(Tone(T, Wave::Sine, Glide(160, 80, 0.08)), AttackDecay(0.001, 0.035)), 0, 0.4);
  return s;
}

// Deaths: a falling, wavering groan; the boss's is longer, lower and rougher.
Signal Die() {
  const double T = 0.7;
  auto pitch = Glide(420, 110, 0.6);
  Signal groan = Tone(T, Wave::Saw, [&](double t) { return pitch(t) * (1 + 0.03 * std::sin(2 * kPi * 7 * t)); });
  Lowpass(groan, Glide(1800, 600, 0.6));
  Signal s = Silence(T);
  MixInto(s, Part(groan, AttackDecay(0.01, 0.25)), 0, 1.0);
  MixInto(s, Part(BandNoise(29, T, Constant(800), 1.0), AttackDecay(0.02, 0.15)), 0, 0.3);
  return s;
}

Signal BossDie() {
  const double T = 1.6;
  auto pitch = Glide(200, 35, 1.4);
  Signal growl = Tone(T, Wave::Saw, [&](double t) { return pitch(t) * (1 + 0.04 * std::sin(2 * kPi * 5 * t)); });
  Lowpass(growl, Glide(1200, 200, 1.4));
  Signal s = Silence(T);
  MixInto(s, Part(growl, AttackDecay(0.02, 0.6)), 0, 1.0);
  MixInto(s, Part(Tone(T, Wave::Sine, Glide(100, 30, 1.4)), AttackDecay(0.02, 0.6)), 0, 0.6);
  MixInto(s, Part(LowNoise(30, T, Constant(300)), AttackDecay(0.05, 0.5)), 0, 2.0);
  Saturate(s, 2.0);
  return s;
}

// An alert: two quick rising blips, the second a fifth above the first.
Signal EnemySpotsPlayer() {
  const double T = 0.32;
  auto blip = [](double from, double to) {
    return Part(Tone(0.2, Wave::SoftSquare, Glide(from, to, 0.08)), AttackDecay(0.003, 0.04));
  };
  Signal s = Silence(T);
  MixInto(s, blip(700, 1050), 0, 0.8);
  MixInto(s, blip(1050, 1575), 0.12, 0.8);
  s.resize(Silence(T).size());
  return s;
}

// Doors: the cage's latch clanks (inharmonic ringing partials) and its door creaks; the boss
// gate grinds open for over a second and lands with a clunk.
Signal OpenCage() {
  const double T = 0.7;
  Signal s = Silence(T);
  const double partials[][3] = {{523, 0.25, 1.0}, {1170, 0.18, 0.7}, {1860, 0.12, 0.5},
                                {2740, 0.08, 0.35}, {3510, 0.06, 0.25}};  // Hz, decay s, level
  for (const auto& p : partials)
    MixInto(s, Part(Tone(T, Wave::Sine, Constant(p[0])), AttackDecay(0.001, p[1])), 0, 0.3 * p[2]);
  MixInto(s, Part(HighNoise(31, 0.05, 2500), AttackDecay(0.0005, 0.01)), 0, 0.6);
  Signal creak = Tone(0.45, Wave::Saw, Glide(180, 260, 0.45));
  Bandpass(creak, Constant(900), 2.0);
  Shape(creak, [](double t) {
    const double window = std::sin(kPi * std::min(t / 0.45, 1.0));
    return window * (0.6 + 0.4 * std::sin(2 * kPi * 30 * t));  // ratchet
  });
  MixInto(s, creak, 0.15, 0.5);
  return s;
}

Signal BossGateOpen() {
  const double T = 1.5;
  Signal grind = LowNoise(32, T, Constant(350));
  Signal motor = Tone(T, Wave::Saw, Glide(52, 66, 1.2));
  Lowpass(motor, Constant(400));
  auto body = [](double t) {
    const double rise = std::min(t / 0.15, 1.0);
    const double fall = t < 1.1 ? 1.0 : std::max(0.0, 1 - (t - 1.1) / 0.2);
    return rise * fall;
  };
  Signal s = Silence(T);
  MixInto(s, Part(grind, [&](double t) { return body(t) * (0.6 + 0.4 * std::sin(2 * kPi * 14 * t)); }), 0, 3.0);
  MixInto(s, Part(motor, body), 0, 0.5);
  Signal clunk = Silence(0.25);
  MixInto(clunk, Part(Tone(0.25, Wave::Sine, Glide(70, 35, 0.1)), AttackDecay(0.001, 0.08)), 0, 1.0);
  MixInto(clunk, Part(LowNoise(33, 0.25, Constant(800)), AttackDecay(0.001, 0.03)), 0, 2.5);
  MixInto(s, clunk, 1.25, 1.0);
  s.resize(Silence(T).size());
  return s;
}

// The coin: a bright two-note chime, B5 then E6, with a little bell-like overtone.
Signal PickUpCoin() {
  const double T = 0.4;
  auto bell = [](double hz, double seconds, const Curve& env) {
    Signal s = Tone(seconds, Wave::Sine, Constant(hz));
    MixInto(s, Tone(seconds, Wave::Sine, Constant(2 * hz)), 0, 0.3);
    MixInto(s, Tone(seconds, Wave::Sine, Constant(3 * hz)), 0, 0.1);
    return Part(s, env);
  };
  Signal s = Silence(T);
  MixInto(s, bell(987.77, 0.08, [](double t) { return std::min(t / 0.002, 1.0) * std::min(1.0, (0.08 - t) / 0.01); }), 0, 0.8);
  MixInto(s, bell(1318.51, T - 0.07, AttackDecay(0.002, 0.12)), 0.07, 1.0);
  s.resize(Silence(T).size());
  return s;
}

struct Recipe {
  const char* fileName;
  Signal (*make)();
  bool loops;  // loops get no fades: their ends must meet
};

const Recipe kRecipes[] = {
    {"open_cage.wav", OpenCage, false},
    {"pick_up_coin.wav", PickUpCoin, false},
    {"player_shoot.wav", PlayerShoot, false},
    {"boss_shoot.wav", BossShoot, false},
    {"enemy_shoot.wav", EnemyShoot, false},
    {"ally_shoot.wav", AllyShoot, false},
    {"melee_attack.wav", MeleeAttack, false},
    {"melee_swoosh.wav", MeleeSwoosh, false},
    {"rocket_launcher_shoot.wav", RocketLauncherShoot, false},
    {"rocket_launcher_fly.wav", RocketLauncherFly, true},
    {"rocket_launcher_explode.wav", RocketLauncherExplode, false},
    {"footstep1.wav", [] { return Footstep(23, 700, 95, 70, 0.0); }, false},
    {"footstep2.wav", [] { return Footstep(40, 900, 120, 85, 0.01); }, false},
    {"body_fall.wav", BodyFall, false},
    {"body_hit.wav", BodyHit, false},
    {"die.wav", Die, false},
    {"enemy_spots_player.wav", EnemySpotsPlayer, false},
    {"boss_die.wav", BossDie, false},
    {"boss_gate_open.wav", BossGateOpen, false},
};

}  // namespace

std::vector<GeneratedSound> GenerateGameSounds() {
  constexpr double kPeak = 0.89;  // -1 dBFS: loud, with room for the resampler's overshoot
  std::vector<GeneratedSound> out;
  for (const Recipe& r : kRecipes) {
    const std::vector<int16_t> samples =
        r.loops ? Finish(r.make(), kPeak, 0, 0) : Finish(r.make(), kPeak, 0.001, 0.01);
    out.push_back({r.fileName, EncodeWavMono16(samples, kSampleRate)});
  }
  return out;
}

}  // namespace cb::soundgen
