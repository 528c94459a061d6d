/*
 * Fills `weights` with one entry per child, discarding what the vector held; a tree without
 * children leaves it empty.
 */
#include "engine/anim/blend_weights.h"

#include <algorithm>

namespace cb {

void BlendWeights1D(const std::vector<float>& thresholds, float x, std::vector<float>& weights) {
  const size_t n = thresholds.size();
  weights.assign(n, 0.0f);
  if (n == 0) return;
  if (x <= thresholds.front()) {
    weights.front() = 1;
    return;
  }
  if (x >= thresholds.back()) {
    weights.back() = 1;
    return;
  }
  for (size_t i = 0; i + 1 < n; ++i) {
    if (x <= thresholds[i + 1]) {
      // The divisor is above zero: x is past thresholds[i], or an earlier test would have
      // returned. Thresholds 0, 2, 6 with x = 3 give u = 0.25 and weights 0, 0.75, 0.25.
      float u = (x - thresholds[i]) / (thresholds[i + 1] - thresholds[i]);
      weights[i] = 1 - u;
      weights[i + 1] = u;
      return;
    }
  }
}

void BlendWeights2D(const std::vector<Vec2>& positions, Vec2 p, std::vector<float>& weights) {
  const size_t n = positions.size();
  weights.assign(n, 0.0f);
  if (n == 0) return;
  float sum = 0;
  for (size_t i = 0; i < n; ++i) {
    float w = 1;
    Vec2 toP = p - positions[i];
    for (size_t j = 0; j < n && w > 0; ++j) {
      if (j == i) continue;
      Vec2 edge = positions[j] - positions[i];
      // h is 1 at child i and 0 at child j. With children at (0,0) and (2,0) and p at (0.5,0),
      // they get 0.75 and 0.25.
      float h = 1 - Dot(toP, edge) / edge.SqrLength();
      w = std::min(w, std::clamp(h, 0.0f, 1.0f));
    }
    weights[i] = w;
    sum += w;
  }
  if (sum > 1e-6f) {
    for (float& w : weights) w /= sum;
    return;
  }
  // Cannot happen for distinct points, but keep a pose rather than none: the nearest child.
  size_t best = 0;
  for (size_t i = 1; i < n; ++i)
    if ((p - positions[i]).SqrLength() < (p - positions[best]).SqrLength()) best = i;
  weights[best] = 1;
}

}  // namespace cb
