#pragma once
// The link between a controller's clips and one animated object's tree: each curve path
// resolved to an object (by handle) and the rest pose of every animated channel. The layers
// are mixed in the scene's AnimationMix and written from there to the transforms.
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/animation_controller_asset.h"
#include "engine/anim/animation_mix.h"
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

// What the frame's mix reads of a binding, side by side in small arrays: the same for every
// binding of one layout to trees of one shape (every fighter of a template), so the scene's
// AnimationMix keeps one copy that they all share, and a frame of many fighters reads it from
// one place, not once per fighter.
struct BindingShape {
  std::vector<ChannelValue> rest;  // each channel's rest pose
  std::vector<ClipChannel> kinds;
  // In the layout's clip order: the clips; where each one's curves start in `curveChannels`,
  // with one entry more for the last one's end; and whether each holds still.
  // `curveChannels` is the channel each curve moves (-1 for an unresolved one), one list for
  // every clip, so that sampling a clip reads one small block.
  std::vector<const AnimationClip*> clips;
  std::vector<uint32_t> firstCurve;
  std::vector<int> curveChannels;
  std::vector<uint8_t> clipStill;
  std::vector<uint8_t> layerMoves;  // layer by layer, a flag per channel

  // The rest poses bit for bit: two shapes are shared only when every mix comes out the same.
  bool operator==(const BindingShape& o) const;
};

class PoseBinding {
 public:
  // Resolves every curve of every clip `asset` names against `root`'s tree; a path that names
  // no object adds a line to `problems`. The mixes are made in `mix`, which must outlive the
  // binding (the scene's outlives its objects).
  void Bind(SceneObject& root, const AnimationControllerAsset& asset, AnimationMix& mix,
            std::vector<std::string>& problems);
  bool bound() const { return bound_; }

  // Clips are named by their index in the layout's `clips`. Still: whether the clip holds one
  // pose all along (no curve has more than one key), so sampling it at any time gives the same
  // values.
  bool Still(int clip) const { return shape_->clipStill[static_cast<size_t>(clip)] != 0; }

  // Mixing: Reset to the rest pose, Accumulate one layer's weighted samples, Apply the layer,
  // and finally WriteMixed to write the result to the objects. Nothing else may mix in
  // between: the mix is shared.
  void Reset();
  void Accumulate(int clip, float time, float weight, bool additive);
  // A layer that accumulated nothing (an empty state, or its clips all at weight 0) leaves
  // the pose as it is and costs nothing.
  void ApplyLayer(int layer, float layerWeight, LayerBlending blending);
  // `keep`: the pose may be asked for again by WriteKept, so a copy of it stays here.
  void WriteMixed(bool keep);
  // Writes the pose the last WriteMixed kept.
  void WriteKept() { Write(kept_.data()); }

 private:
  void Write(const ChannelValue* pose);
  // Each channel's object now (nullptr for none or a destroyed one). The pointers are kept
  // from frame to frame: the bones are marked held directly, so the scene's count of such
  // objects destroyed tells when the handles must be looked up again.
  SceneObject* const* Bones();
  int ChannelFor(const std::string& path, ClipChannel channel, SceneObject& root,
                 std::vector<std::string>& problems);
  // The mix's shape equal to `shape`, else `shape` made one of the mix's.
  static std::shared_ptr<const BindingShape> Share(AnimationMix& mix, BindingShape&& shape);
  void AddClip(BindingShape& shape, const AnimationClip& clip, SceneObject& root,
               std::vector<std::string>& problems);

  bool bound_ = false;
  AnimationMix* mix_ = nullptr;
  std::vector<BoundChannel> channels_;  // as bound, by path
  std::shared_ptr<const BindingShape> shape_;
  std::vector<Ref<SceneObject>> targets_;
  std::vector<SceneObject*> bones_;  // targets_ resolved, as of bonesChecked_
  const Scene* scene_ = nullptr;
  uint64_t bonesChecked_ = 0;  // the scene's heldObjectsDestroyed() when bones_ was made
  std::vector<ChannelValue> kept_;  // a pose that holds still, as WriteMixed left it
};

}  // namespace cb
