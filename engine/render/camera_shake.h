#pragma once
// Camera shake. An impulse source emits impulses (a force vector: direction and strength of
// the jolt, in world units); the camera rig adds the sum of the live impulses to the main
// camera's position. Each impulse rises over `attackTime`, holds for `sustainTime` and dies
// out over `decayTime` (seconds of game time); after that it is gone for good.
// The shake is a fixed sum of sines, not random, so runs stay repeatable.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/service.h"
#include "engine/math/vector.h"

namespace cb {

struct CameraImpulse {
  Vec3 force;
  double startTime = 0;  // game time of the emission
  float attackTime = 0.02f;
  float sustainTime = 0.1f;
  float decayTime = 0.4f;
  float frequency = 12.0f;  // oscillations per second

  float duration() const { return attackTime + sustainTime + decayTime; }
  // 0..1: how strong the impulse is `age` seconds after its emission.
  float Envelope(float age) const;
  // The displacement it gives `age` seconds after its emission.
  Vec3 Displacement(float age) const;
};

// The scene's live impulses. Created by the first source that emits, or by the camera rig.
class CameraShake : public SceneService {
 public:
  explicit CameraShake(Scene& scene) : SceneService(scene) {}

  void Add(const CameraImpulse& impulse) { impulses_.push_back(impulse); }
  // The summed displacement at game time `time`; impulses that have died out by then go.
  Vec3 Offset(double time);
  size_t liveImpulses() const { return impulses_.size(); }

 private:
  std::vector<CameraImpulse> impulses_;
};

class CameraImpulseSource : public Component {
  CB_COMPONENT(CameraImpulseSource, Component)

 public:
  Vec3 defaultVelocity{0, -0.25f, 0};
  float amplitudeGain = 1.0f;
  float frequencyGain = 1.0f;
  float attackTime = 0.02f;
  float sustainTime = 0.1f;
  float decayTime = 0.4f;

  // Emits one impulse with this force (scaled by amplitudeGain) now.
  void GenerateImpulse(Vec3 force);
  // The rig applies the shake: an impulse source brings it with it.
  void Created() override;
  void GenerateImpulse() { GenerateImpulse(defaultVelocity); }
};

}  // namespace cb
