#pragma once
// A clip: keyframed local position, rotation and scale of named objects below the animated
// one, and events at chosen times that call a component operation by name. Keys are linearly
// interpolated (rotations by normalised linear interpolation); before the first key and after
// the last the end values hold. File format: docs/animation-format.md.
#include <string>
#include <vector>

#include "engine/core/asset.h"
#include "engine/core/reflection.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector.h"

namespace cb {

enum class ClipChannel : uint8_t { Position, Rotation, Scale };
const char* ClipChannelName(ClipChannel c);

struct ClipCurve {
  // Path of the animated object relative to the controller's object, names joined by "/";
  // empty for the controller's object itself.
  std::string path;
  ClipChannel channel = ClipChannel::Position;
  std::vector<float> times;      // seconds, ascending
  std::vector<Vec3> vectors;     // Position and Scale keys
  std::vector<Quat> rotations;   // Rotation keys, unit length
  // A curve of one key gives one value at every time. Hold (the loader runs it once the keys
  // are read) works that value out as sampling would, so a sample returns it at once; keys
  // changed afterwards need Hold again.
  bool held = false;
  Vec3 heldVector;
  Quat heldRotation;

  void Hold();
  // The held value answers inline: most of a fighter's curves hold one key.
  Vec3 SampleVector(float t) const { return held ? heldVector : SampleVectorKeys(t); }
  Quat SampleRotation(float t) const { return held ? heldRotation : SampleRotationKeys(t); }

 private:
  Vec3 SampleVectorKeys(float t) const;
  Quat SampleRotationKeys(float t) const;
};

struct ClipEvent {
  float time = 0;  // seconds into the clip, 0..length
  std::string operation;
  OpArg arg;
};

class AnimationClip : public Asset {
 public:
  static constexpr const char* kAssetType = "animclip";

  float length = 1;  // seconds, > 0
  bool loop = true;
  std::vector<ClipCurve> curves;
  std::vector<ClipEvent> events;  // sorted by time
};

}  // namespace cb
