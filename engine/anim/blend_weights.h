#pragma once
// Weights of a blend tree's children for the current parameter values; they sum to 1.
#include <vector>

#include "engine/math/vector.h"

namespace cb {

// Thresholds rise from child to child. Between two thresholds the two neighbours share the
// weight linearly; below the first or above the last, that end child has it all.
void BlendWeights1D(const std::vector<float>& thresholds, float x, std::vector<float>& weights);

// Children at points of the plane (for locomotion: walking direction relative to the body).
// Gradient bands: each child's influence falls off linearly towards every other child, so a
// child's weight is 1 at its own point and the weights change smoothly between points.
void BlendWeights2D(const std::vector<Vec2>& positions, Vec2 p, std::vector<float>& weights);

}  // namespace cb
