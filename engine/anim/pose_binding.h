#pragma once
// The link between a controller's clips and one animated object's tree: each curve path
// resolved to an object (by handle), the rest pose of every animated channel, and the pose
// buffer the layers are mixed in before it is written to the transforms.
#include <string>
#include <vector>

#include "engine/anim/animation_controller_asset.h"
#include "engine/core/ref.h"
#include "engine/core/scene_object.h"

namespace cb {

struct BoundChannel {
  std::string path;
  ClipChannel channel = ClipChannel::Position;
  Ref<SceneObject> target;  // empty when the path names no object
  Vec3 restVector;          // position or scale when bound
  Quat restRotation;
};

// One channel's value while the layers are mixed.
struct ChannelValue {
  Vec3 vector;
  Quat rotation;
};

class PoseBinding {
 public:
  // Resolves every curve of every clip `asset` names against `root`'s tree; a path that names
  // no object adds a line to `problems`.
  void Bind(SceneObject& root, const AnimationControllerAsset& asset, std::vector<std::string>& problems);
  bool bound() const { return bound_; }

  // Clips are named by their index in the layout's `clips`. Still: whether the clip holds one
  // pose all along (no curve has more than one key), so sampling it at any time gives the same
  // values.
  bool Still(int clip) const { return clipStill_[static_cast<size_t>(clip)] != 0; }
  const std::vector<BoundChannel>& channels() const { return channels_; }
  // Whether layer `layer`'s mask lets it move channel `ch`.
  bool LayerMoves(int layer, int ch) const {
    return layerMoves_[static_cast<size_t>(layer) * channels_.size() + static_cast<size_t>(ch)] != 0;
  }

  // Mixing: Reset to the rest pose, Accumulate one layer's weighted samples, Apply the layer,
  // and finally Write the result to the objects.
  void Reset();
  void Accumulate(int clip, float time, float weight, bool additive);
  // A layer that accumulated nothing (an empty state, or its clips all at weight 0) leaves
  // the pose as it is and costs nothing.
  void ApplyLayer(int layer, float layerWeight, LayerBlending blending);
  void Write() const;

 private:
  int ChannelFor(const std::string& path, ClipChannel channel, SceneObject& root,
                 std::vector<std::string>& problems);
  void AddClip(const AnimationClip& clip, SceneObject& root, std::vector<std::string>& problems);

  struct Sum {
    Vec3 vector;
    Quat rotation{0, 0, 0, 0};
    float weight = 0;
  };
  bool bound_ = false;
  std::vector<BoundChannel> channels_;
  // What the frame's mix reads of each channel, side by side in small arrays: a fighter's
  // channels are walked three times a frame, and the bound channels' names would spread these
  // over several times the cache lines.
  std::vector<ChannelValue> rest_;
  std::vector<ClipChannel> kinds_;
  std::vector<Ref<SceneObject>> targets_;
  // Side by side, in the layout's clip order: the clips; where each one's curves start in
  // `curveChannels_`, with one entry more for the last one's end; and whether each holds still.
  // `curveChannels_` is the channel each curve moves (-1 for an unresolved one), one list for
  // every clip, so that sampling a clip reads one small block.
  std::vector<const AnimationClip*> clips_;
  std::vector<uint32_t> firstCurve_;
  std::vector<int> curveChannels_;
  std::vector<uint8_t> clipStill_;
  std::vector<uint8_t> layerMoves_;  // layer by layer, a flag per channel
  std::vector<ChannelValue> pose_;
  std::vector<Sum> sums_;
  bool accumulated_ = false;  // since the last ApplyLayer, some sum holds a weight
};

}  // namespace cb
