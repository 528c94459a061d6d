#pragma once
// A small deterministic synthesiser for the game's sound effects: oscillators with pitch
// curves, seeded noise, envelopes and time-varying filters, all in double precision on one
// thread, so the same build writes the same bytes every time.
#include <cstdint>
#include <functional>
#include <vector>

namespace cb::soundgen {

constexpr int kSampleRate = 22050;

using Signal = std::vector<double>;
// A value that changes over a sound's time (seconds from its start): a pitch, a cutoff.
using Curve = std::function<double(double t)>;

Signal Silence(double seconds);
double SecondsOf(const Signal& s);
inline double TimeOf(size_t i) { return static_cast<double>(i) / kSampleRate; }

// Adds `src` x `gain` into `dst` from `atSeconds` on, growing `dst` when needed.
void MixInto(Signal& dst, const Signal& src, double atSeconds = 0, double gain = 1);

// Seeded white noise in [-1, 1] (splitmix64): the same seed gives the same noise everywhere.
class Noise {
 public:
  explicit Noise(uint64_t seed) : state_(seed) {}
  double Next();
  Signal Make(double seconds);

 private:
  uint64_t state_;
};

enum class Wave { Sine, SoftSquare, Triangle, Saw };
// A tone whose frequency follows `hz` (the phase is integrated, so sweeps are smooth).
Signal Tone(double seconds, Wave wave, const Curve& hz);

Curve Constant(double v);
// An exponential glide from `from` to `to` over `seconds`, then held.
Curve Glide(double from, double to, double seconds);

// Envelopes multiply a signal sample by sample.
void Shape(Signal& s, const Curve& gain);
// A linear rise over `attack`, then an exponential fall with time constant `tau`.
Curve AttackDecay(double attack, double tau);

// Filters, with a cutoff or centre that may move over time.
void Lowpass(Signal& s, const Curve& cutoffHz);   // one pole
void Highpass(Signal& s, const Curve& cutoffHz);  // one pole
void Bandpass(Signal& s, const Curve& centreHz, double q);  // state-variable filter

// A gentle saturation: x -> tanh(drive x) / tanh(drive).
void Saturate(Signal& s, double drive);

// Fades in and out over the given seconds (to avoid clicks), scales the loudest sample to
// `peak` and rounds to 16-bit samples.
std::vector<int16_t> Finish(Signal s, double peak, double fadeIn, double fadeOut);

}  // namespace cb::soundgen
