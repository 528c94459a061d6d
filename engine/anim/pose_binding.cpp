/*
 * Ties a controller's clips to one object tree and mixes their samples into its transforms. Bind
 * resolves curve paths to channels, one per path and kind of movement, and records their rest
 * values. In a frame, Reset loads the rest pose, Accumulate sums weighted samples per channel,
 * ApplyLayer blends those sums into the pose and clears them, and WriteMixed sends the pose to the
 * objects. Sums and pose live in the scene's shared AnimationMix, so one binding's sequence must
 * finish before another's starts. Bind must come before the rest, which use its pointers
 * unchecked.
 */
#include "engine/anim/pose_binding.h"

#include <algorithm>
#include <cassert>
#include <cstring>

#include "engine/core/scene.h"
#include "engine/core/transform.h"

namespace cb {
namespace {

// Walks down one name per round: for "Hips/Spine" it finds "Hips", moves start to 5, finds
// "Spine", and start becomes 11, past the end. An empty path gives the root itself; a missing
// child ends the walk with nullptr.
SceneObject* FindByPath(SceneObject& root, const std::string& path) {
  SceneObject* o = &root;
  size_t start = 0;
  while (o && start < path.size()) {
    size_t slash = path.find('/', start);
    if (slash == std::string::npos) slash = path.size();
    o = o->FindChild(std::string_view(path).substr(start, slash - start));
    start = slash + 1;
  }
  return o;
}

// A mask entry covers the object and everything below it. The '/' test keeps whole names: "Spine"
// covers "Spine/Arm" but not "Spine2". No mask at all means the layer moves everything.
bool InMask(const std::vector<std::string>& mask, const std::string& path) {
  if (mask.empty()) return true;
  for (const std::string& m : mask)
    if (path == m || (path.size() > m.size() && path.compare(0, m.size(), m) == 0 && path[m.size()] == '/'))
      return true;
  return false;
}

}  // namespace

bool BindingShape::operator==(const BindingShape& o) const {
  static_assert(sizeof(ChannelValue) == 7 * sizeof(float), "a rest pose compares as its bits");
  // memcmp must not see the null data of an empty list, even for no bytes.
  return rest.size() == o.rest.size() &&
         (rest.empty() || std::memcmp(rest.data(), o.rest.data(), rest.size() * sizeof(ChannelValue)) == 0) &&
         kinds == o.kinds &&
         clips == o.clips && firstCurve == o.firstCurve && curveChannels == o.curveChannels &&
         clipStill == o.clipStill && layerMoves == o.layerMoves;
}

// Channels are discovered while the clips are added, so whatever is sized by their count comes
// after that loop. Binding again starts afresh from the tree's current transforms, which become
// the new rest pose.
void PoseBinding::Bind(SceneObject& root, const AnimationControllerAsset& asset, AnimationMix& mix,
                       std::vector<std::string>& problems) {
  channels_.clear();
  BindingShape shape;
  for (const AnimationClip* clip : asset.clips) AddClip(shape, *clip, root, problems);
  // With clips of 3 and 2 curves, firstCurve becomes 0, 3, 5, so clip i owns the entries from
  // firstCurve[i] up to firstCurve[i + 1].
  shape.firstCurve.push_back(static_cast<uint32_t>(shape.curveChannels.size()));  // the last clip's end
  shape.layerMoves.assign(asset.layers.size() * channels_.size(), 0);
  // One row per layer: with 4 channels, the flag of layer 1 and channel 2 is at 1 * 4 + 2 = 6.
  for (size_t l = 0; l < asset.layers.size(); ++l)
    for (size_t c = 0; c < channels_.size(); ++c)
      shape.layerMoves[l * channels_.size() + c] = InMask(asset.layers[l].mask, channels_[c].path) ? 1 : 0;
  targets_.clear();
  bones_.clear();
  for (const BoundChannel& b : channels_) {
    shape.rest.push_back({b.restVector, b.restRotation});
    shape.kinds.push_back(b.channel);
    targets_.push_back(b.target);
    SceneObject* bone = b.target.get();
    // Without the mark, this object's destruction would not show in the count Bones() watches, and
    // the raw pointer would be used after it.
    if (bone) bone->MarkHeldDirectly();
    bones_.push_back(bone);
  }
  shape_ = Share(mix, std::move(shape));
  scene_ = &root.scene();
  bonesChecked_ = scene_->heldObjectsDestroyed();
  kept_.assign(channels_.size(), {});
  mix_ = &mix;
  // Reset and Accumulate index the mix's arrays by channel without checking, so the mix is fitted
  // to this binding's count first.
  mix.Fit(channels_.size());
  bound_ = true;
}

std::shared_ptr<const BindingShape> PoseBinding::Share(AnimationMix& mix, BindingShape&& shape) {
  // The loop below dereferences lock() without a test, which holds because the expired entries go
  // first. The list keeps weak pointers, so a shape lives as long as some binding uses it.
  std::erase_if(mix.shapes, [](const std::weak_ptr<const BindingShape>& w) { return w.expired(); });
  for (const std::weak_ptr<const BindingShape>& w : mix.shapes)
    if (std::shared_ptr<const BindingShape> known = w.lock(); *known == shape) return known;
  auto made = std::make_shared<const BindingShape>(std::move(shape));
  mix.shapes.push_back(made);
  return made;
}

// Must be called in the order of asset.clips, since Accumulate and Still find a clip by that
// index.
void PoseBinding::AddClip(BindingShape& shape, const AnimationClip& clip, SceneObject& root,
                          std::vector<std::string>& problems) {
  shape.clips.push_back(&clip);
  shape.firstCurve.push_back(static_cast<uint32_t>(shape.curveChannels.size()));
  for (const ClipCurve& curve : clip.curves)
    shape.curveChannels.push_back(ChannelFor(curve.path, curve.channel, root, problems));
  const bool still = std::all_of(clip.curves.begin(), clip.curves.end(), [](const ClipCurve& c) {
    return c.times.size() <= 1 && c.vectors.size() <= 1 && c.rotations.size() <= 1;
  });
  shape.clipStill.push_back(still ? 1 : 0);
}

int PoseBinding::ChannelFor(const std::string& path, ClipChannel channel, SceneObject& root,
                            std::vector<std::string>& problems) {
  // Curves from different clips that move the same thing share a channel, which is what lets them
  // blend. Unresolved ones are stored too, so a bad path is reported once per kind of movement,
  // however many clips use it.
  for (size_t i = 0; i < channels_.size(); ++i)
    if (channels_[i].path == path && channels_[i].channel == channel)
      return channels_[i].target ? static_cast<int>(i) : -1;
  BoundChannel b;
  b.path = path;
  b.channel = channel;
  if (SceneObject* o = FindByPath(root, path)) {
    b.target = o;
    b.restVector = channel == ClipChannel::Scale ? o->transform().localScale() : o->transform().localPosition();
    b.restRotation = o->transform().localRotation();
  } else {
    problems.push_back("a clip animates \"" + path + "\", which is no object under \"" + root.name() +
                       "\" (rename the child or fix the clip's path)");
  }
  // Copied, not moved: the return below still reads b.target.
  channels_.push_back(b);
  return b.target ? static_cast<int>(channels_.size() - 1) : -1;
}

void PoseBinding::Reset() {
  std::copy(shape_->rest.begin(), shape_->rest.end(), mix_->pose.begin());
  // The sums are cleared by the ApplyLayer that reads them; only a mix left half-done (no
  // ApplyLayer after an Accumulate, by this controller or another) leaves any to clear here.
  if (mix_->accumulated) {
    for (ChannelSum& s : mix_->sums) s = {};
    mix_->accumulated = false;
  }
}

void PoseBinding::Accumulate(int clipIndex, float time, float weight, bool additive) {
  // Returning before the flag is set lets ApplyLayer skip a layer whose clips are all at weight 0.
  if (weight <= 0) return;
  const BindingShape& shape = *shape_;
  const AnimationClip& clip = *shape.clips[static_cast<size_t>(clipIndex)];
  const size_t first = shape.firstCurve[static_cast<size_t>(clipIndex)];
  const int* map = shape.curveChannels.data() + first;
  // As many curves as it had when bound (a clip is not expected to change, but must not lead
  // the walk out of its list).
  const size_t curves = std::min<size_t>(clip.curves.size(), shape.firstCurve[static_cast<size_t>(clipIndex) + 1] - first);
  const ClipCurve* clipCurves = clip.curves.data();
  bool accumulated = false;
  ChannelSum* sums = mix_->sums.data();
  const ChannelValue* pose = mix_->pose.data();
  for (size_t i = 0; i < curves; ++i) {
    const int c = map[i];
    if (c < 0) continue;
    const ClipCurve& curve = clipCurves[i];
    ChannelSum& s = sums[c];
    s.weight += weight;
    accumulated = true;
    if (curve.channel == ClipChannel::Rotation) {
      Quat q = curve.SampleRotation(time);
      // An additive clip counts as its change from its first key, so at that key it adds no turn.
      // ApplyLayer multiplies this change onto the right of the pose, matching the order here.
      if (additive && !curve.rotations.empty()) q = curve.rotations.front().Inverse() * q;
      // Sum on one hemisphere: q and -q are the same turn but would cancel out.
      Quat ref = additive ? Quat::Identity() : pose[c].rotation;
      if (Dot(q, ref) < 0) q = {-q.x, -q.y, -q.z, -q.w};
      s.rotation = {s.rotation.x + q.x * weight, s.rotation.y + q.y * weight, s.rotation.z + q.z * weight,
                    s.rotation.w + q.w * weight};
    } else {
      Vec3 v = curve.SampleVector(time);
      if (additive && !curve.vectors.empty()) v -= curve.vectors.front();
      s.vector += v * weight;
    }
  }
  if (accumulated) mix_->accumulated = true;
}

void PoseBinding::ApplyLayer(int layer, float layerWeight, LayerBlending blending) {
  // Relies on Accumulate raising the flag whenever it touches a sum.
  if (!mix_->accumulated) return;  // every sum is zero: nothing moves, nothing to clear
  mix_->accumulated = false;
  const BindingShape& shape = *shape_;
  const size_t channels = shape.kinds.size();
  const ClipChannel* kinds = shape.kinds.data();
  const uint8_t* moves = shape.layerMoves.data() + static_cast<size_t>(layer) * channels;
  ChannelSum* sums = mix_->sums.data();
  ChannelValue* pose = mix_->pose.data();
  for (size_t c = 0; c < channels; ++c) {
    ChannelSum& s = sums[c];
    const float w = s.weight;
    // The lower bound keeps the division by w below away from zero. A masked-out channel is
    // skipped here but still cleared at the end of the loop, or its sum would leak into the next
    // layer.
    if (w > 1e-6f && moves[c]) {
      // A channel only some of the layer's clips move is moved only by their share.
      const float amount = layerWeight * (w < 1 ? w : 1);
      ChannelValue& p = pose[c];
      if (kinds[c] == ClipChannel::Rotation) {
        // Normalizing removes the weight's scale from the summed rotation; vectors need the
        // division instead. Values 2 and 4 at weight 0.2 each sum to 1.2, and 1.2 / 0.4 gives
        // their average, 3.
        Quat mixed = s.rotation.Normalized();
        if (blending == LayerBlending::Additive)
          p.rotation = (p.rotation * Nlerp(Quat::Identity(), mixed, amount)).Normalized();
        else
          p.rotation = Nlerp(p.rotation, mixed, amount);
      } else {
        Vec3 mixed = s.vector / w;
        if (blending == LayerBlending::Additive)
          p.vector += mixed * amount;
        else
          p.vector = Lerp(p.vector, mixed, amount);
      }
    }
    s = {};
  }
}

void PoseBinding::WriteMixed(bool keep) {
  const ChannelValue* pose = mix_->pose.data();
  // Copies this binding's channels only, and must do so now: the next binding to use the mix
  // overwrites its pose.
  if (keep) std::copy(pose, pose + channels_.size(), kept_.begin());
  Write(pose);
}

SceneObject* const* PoseBinding::Bones() {
  const uint64_t destroyed = scene_->heldObjectsDestroyed();
  // Any counted destruction in the scene triggers a fresh lookup of all handles here; in other
  // frames the cached pointers are used as they are.
  if (destroyed != bonesChecked_) {
    for (size_t c = 0; c < targets_.size(); ++c) bones_[c] = targets_[c].get();
    bonesChecked_ = destroyed;
  }
  return bones_.data();
}

void PoseBinding::Write(const ChannelValue* pose) {
  SceneObject* const* bones = Bones();
  const ClipChannel* kinds = shape_->kinds.data();
  const size_t channels = bones_.size();
  for (size_t c = 0; c < channels; ++c) {
    SceneObject* o = bones[c];
    // A bone destroyed since binding is skipped, and the others keep moving.
    if (!o) continue;
    switch (kinds[c]) {
      case ClipChannel::Position: o->transform().SetLocalPosition(pose[c].vector); break;
      case ClipChannel::Rotation: o->transform().SetLocalRotation(pose[c].rotation); break;
      case ClipChannel::Scale: o->transform().SetLocalScale(pose[c].vector); break;
    }
  }
}

}  // namespace cb
