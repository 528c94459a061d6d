/*
 * Builds sounds as vectors of doubles at kSampleRate: generators return a new signal, while
 * envelopes, filters and mixing change one in place. Curves are evaluated at each sample's own
 * time, so pitch, cutoff and gain can all move during a sound. Levels may pass 1 along the way;
 * Finish belongs last, because it sets the peak and converts to 16 bits.
 */
#include "apps/soundgen/synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace cb::soundgen {

constexpr double kPi = std::numbers::pi;

Signal Silence(double seconds) { return Signal(static_cast<size_t>(std::lround(seconds * kSampleRate)), 0.0); }

double SecondsOf(const Signal& s) { return static_cast<double>(s.size()) / kSampleRate; }

void MixInto(Signal& dst, const Signal& src, double atSeconds, double gain) {
  const size_t at = static_cast<size_t>(std::lround(atSeconds * kSampleRate));
  if (dst.size() < at + src.size()) dst.resize(at + src.size(), 0.0);
  for (size_t i = 0; i < src.size(); ++i) dst[at + i] += src[i] * gain;
}

double Noise::Next() {
  uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  z ^= z >> 31;
  // The top 53 bits divided by 2^52 give [0, 2) exactly, and subtracting 1 centres that on zero.
  return static_cast<double>(z >> 11) / static_cast<double>(1ull << 52) - 1.0;  // [-1, 1)
}

Signal Noise::Make(double seconds) {
  Signal s = Silence(seconds);
  for (double& v : s) v = Next();
  return s;
}

Signal Tone(double seconds, Wave wave, const Curve& hz) {
  Signal s = Silence(seconds);
  double phase = 0;  // in cycles, 0..1
  for (size_t i = 0; i < s.size(); ++i) {
    switch (wave) {
      case Wave::Sine: s[i] = std::sin(2 * kPi * phase); break;
      case Wave::SoftSquare: s[i] = std::tanh(4 * std::sin(2 * kPi * phase)) / std::tanh(4.0); break;
      case Wave::Triangle: s[i] = 1 - 4 * std::fabs(phase - 0.5); break;
      case Wave::Saw: s[i] = 2 * phase - 1; break;
    }
    // At 441 Hz each sample advances 441 / 22050 = 0.02 cycles. The wrap below keeps phase in [0,
    // 1), which the triangle and saw formulas rely on.
    phase += hz(TimeOf(i)) / kSampleRate;
    phase -= std::floor(phase);
  }
  return s;
}

Curve Constant(double v) {
  return [v](double) { return v; };
}

Curve Glide(double from, double to, double seconds) {
  // Equal times give equal pitch ratios: 400 to 100 Hz over 1 s passes 200 Hz at 0.5 s. Both ends
  // must be positive for the ratio and its power to work.
  return [=](double t) { return from * std::pow(to / from, std::min(t / seconds, 1.0)); };
}

void Shape(Signal& s, const Curve& gain) {
  for (size_t i = 0; i < s.size(); ++i) s[i] *= gain(TimeOf(i));
}

Curve AttackDecay(double attack, double tau) {
  return [=](double t) {
    // With an attack of 0 this branch is never taken, so nothing divides by zero.
    if (t < attack) return t / attack;
    return std::exp(-(t - attack) / tau);
  };
}

namespace {
// The smoothing factor of a one-pole filter at `hz`.
double OnePoleAlpha(double hz) {
  hz = std::clamp(hz, 1.0, 0.45 * kSampleRate);
  return 1 - std::exp(-2 * kPi * hz / kSampleRate);
}
}  // namespace

void Lowpass(Signal& s, const Curve& cutoffHz) {
  double y = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    y += OnePoleAlpha(cutoffHz(TimeOf(i))) * (s[i] - y);
    s[i] = y;
  }
}

void Highpass(Signal& s, const Curve& cutoffHz) {
  double low = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    low += OnePoleAlpha(cutoffHz(TimeOf(i))) * (s[i] - low);
    s[i] -= low;
  }
}

void Bandpass(Signal& s, const Curve& centreHz, double q) {
  // Chamberlin state-variable filter; stable while f stays below about 1.
  double low = 0, band = 0;
  const double damping = 1 / q;
  for (size_t i = 0; i < s.size(); ++i) {
    // The upper limit, 3675 Hz, makes f = 2 sin(pi / 6) = 1, the edge of the stable range; higher
    // centres are held there.
    const double hz = std::clamp(centreHz(TimeOf(i)), 20.0, kSampleRate / 6.0);
    const double f = 2 * std::sin(kPi * hz / kSampleRate);
    low += f * band;
    const double high = s[i] - low - damping * band;
    band += f * high;
    s[i] = band;
  }
}

void Saturate(Signal& s, double drive) {
  const double norm = std::tanh(drive);
  for (double& v : s) v = std::tanh(drive * v) / norm;
}

std::vector<int16_t> Finish(Signal s, double peak, double fadeIn, double fadeOut) {
  const double length = SecondsOf(s);
  for (size_t i = 0; i < s.size(); ++i) {
    const double t = TimeOf(i);
    if (fadeIn > 0 && t < fadeIn) s[i] *= t / fadeIn;
    // Fades come before the peak search, so the scale fits what remains after them.
    if (fadeOut > 0 && length - t < fadeOut) s[i] *= std::max(0.0, (length - t) / fadeOut);
  }
  double top = 0;
  for (double v : s) top = std::max(top, std::fabs(v));
  // A silent signal stays silent instead of dividing by zero.
  const double scale = top > 0 ? peak / top : 0;
  std::vector<int16_t> out(s.size());
  for (size_t i = 0; i < s.size(); ++i)
    out[i] = static_cast<int16_t>(std::lround(std::clamp(s[i] * scale, -1.0, 1.0) * 32767));
  return out;
}

}  // namespace cb::soundgen
