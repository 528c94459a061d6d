#pragma once
// Where the layers of a controller are mixed: the pose and the running sums of each channel,
// for one controller at a time. One per scene serves every controller in turn, so a frame's
// mixes all work in the same few cache lines; a controller keeps only its rest pose, and a
// copy of a pose that holds still.
#include <cstddef>
#include <memory>
#include <vector>

#include "engine/core/service.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector.h"

namespace cb {

struct BindingShape;

// One channel's value while the layers are mixed.
struct ChannelValue {
  Vec3 vector;
  Quat rotation;
};

// One channel's weighted samples from the clips of the layer being mixed.
struct ChannelSum {
  Vec3 vector;
  Quat rotation{0, 0, 0, 0};
  float weight = 0;
};

class AnimationMix : public SceneService {
 public:
  using SceneService::SceneService;

  // Room for a controller of `channels` channels; what is there stays.
  void Fit(size_t channels) {
    if (pose.size() < channels) {
      pose.resize(channels);
      sums.resize(channels);
    }
  }

  std::vector<ChannelValue> pose;
  // All zero between mixes, except after a mix left half-done (some Accumulate with no
  // ApplyLayer after it), which `accumulated` tells.
  std::vector<ChannelSum> sums;
  bool accumulated = false;
  // The bindings' shapes in use, each once, for a binding to share (PoseBinding::Bind).
  std::vector<std::weak_ptr<const BindingShape>> shapes;
};

}  // namespace cb
