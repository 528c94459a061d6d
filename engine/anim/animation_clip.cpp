#include "engine/anim/animation_clip.h"

#include <algorithm>

namespace cb {

const char* ClipChannelName(ClipChannel c) {
  switch (c) {
    case ClipChannel::Position: return "position";
    case ClipChannel::Rotation: return "rotation";
    case ClipChannel::Scale: return "scale";
  }
  return "?";
}

namespace {

// The key pair around t and the blend between them; i == j at and beyond the ends.
struct KeySpan {
  size_t i, j;
  float u;
};

KeySpan FindSpan(const std::vector<float>& times, float t) {
  const size_t n = times.size();
  // Written so that a NaN time lands on the first key instead of one past the last.
  if (n == 1 || !(t > times.front())) return {0, 0, 0};
  if (t >= times.back()) return {n - 1, n - 1, 0};
  size_t j = static_cast<size_t>(std::upper_bound(times.begin(), times.end(), t) - times.begin());
  size_t i = j - 1;
  float gap = times[j] - times[i];
  return {i, j, gap > 0 ? (t - times[i]) / gap : 0};
}

}  // namespace

void ClipCurve::Hold() {
  held = false;
  if (times.size() != 1) return;
  heldVector = SampleVector(0);
  heldRotation = SampleRotation(0);
  held = true;
}

Vec3 ClipCurve::SampleVectorKeys(float t) const {
  if (vectors.empty()) return {};
  KeySpan s = FindSpan(times, t);
  return LerpUnclamped(vectors[s.i], vectors[s.j], s.u);
}

Quat ClipCurve::SampleRotationKeys(float t) const {
  if (rotations.empty()) return Quat::Identity();
  KeySpan s = FindSpan(times, t);
  return Nlerp(rotations[s.i], rotations[s.j], s.u);
}

}  // namespace cb
