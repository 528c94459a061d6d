#pragma once
// A particle effect: emits particles in bursts and at a rate over one emission cycle, moves them
// under gravity and lets them die at the end of their lifetime. Simulated in LateUpdate, after
// the routines, so an effect played by a routine emits in that same frame. The renderer draws
// `particles()` as camera-facing quads (ParticleWorldPosition, size, colour).
//
// Play/Stop act on this effect and, by default, on every effect below it, so one call drives a
// compound effect (a death burst with its tinted sparks). Detaching the effect's object from
// its parent does not interrupt it: a rocket's explosion is unparented and outlives the rocket.
#include <cstdint>
#include <vector>

#include "engine/core/component.h"
#include "engine/fx/particle.h"
#include "engine/math/color.h"
#include "engine/math/vector.h"

namespace cb {

enum class SimulationSpace {
  Local,  // particles ride along with the effect's object (a trail on a weapon)
  World,  // particles stay where they were emitted (smoke left behind a rocket)
};
const EnumInfo& EnumInfoOf(SimulationSpace);

// Where particles start and which way they fly, around the effect's own axes.
enum class EmitterShape {
  Sphere,      // anywhere in a ball of `shapeRadius`, flying outwards in every direction
  Hemisphere,  // the upper half of that ball, flying up and out
  Cone,        // from a disc of `shapeRadius`, flying along +z within `coneAngle` degrees
};
const EnumInfo& EnumInfoOf(EmitterShape);

enum class StopBehavior {
  StopEmitting,          // particles already out run to the end of their lifetime
  StopEmittingAndClear,  // every particle goes at once
};

// `count` particles at `time` seconds into each emission cycle.
struct ParticleBurst {
  CB_RECORD(ParticleBurst)
  float time = 0;
  int32_t count = 10;
};

class ParticleEffect : public Component {
  CB_COMPONENT(ParticleEffect, Component)
 private:
  // Read every frame by every effect, most of which sit idle: first among the fields, next to
  // the component's own flags the frame's pass has just read, so an idle effect's frame touches
  // one more cache line and no other.
  std::vector<Particle> particles_;
  bool playing_ = false;
  bool emitting_ = false;
  bool everPlayed_ = false;

 public:
  // Seconds of one emission cycle; a looping effect starts the next cycle at once.
  float duration = 1;
  bool loop = false;
  // Plays when the component starts and every time its object is activated again.
  bool playOnStart = true;
  // Ranges are [min, max]; each particle draws its own value.
  Vec2 startLifetime{1, 1};  // seconds
  Vec2 startSpeed{5, 5};     // metres per second
  Vec2 startSize{0.1f, 0.1f};  // metres, the quad's side
  // Set at run time too: particles emitted afterwards take the new colour.
  Color startColor = Color::White();
  // What colour and size become over a particle's life: multipliers reached at its end.
  float endAlpha = 1;
  float endSizeScale = 1;
  // Multiples of standard gravity (9.81 m/s^2, world down); 0 for none.
  float gravityScale = 0;
  // Speed lost per second, as a fraction (0.5: half the speed after one second, roughly).
  float drag = 0;
  SimulationSpace simulationSpace = SimulationSpace::World;
  EmitterShape shape = EmitterShape::Sphere;
  float shapeRadius = 0;     // metres
  float coneAngle = 25;      // degrees from +z, for Cone
  float rateOverTime = 0;    // particles per second during the cycle
  std::vector<ParticleBurst> bursts;
  int32_t maxParticles = 200;
  // Drawn with additive blending (flashes, sparks) rather than alpha blending (smoke, dust).
  bool additive = true;
  // Destroys its object once it has played and the last particle of it and of every effect
  // below it has died (one-shot effects left in the world, such as a detached explosion).
  bool destroyWhenDone = false;

  void Play(bool withChildren = true);
  void Stop(bool withChildren = true, StopBehavior behavior = StopBehavior::StopEmitting);
  void Clear(bool withChildren = true);
  // From Play until stopped, or until a non-looping cycle has ended and its last particle died.
  bool IsPlaying() const { return playing_; }
  bool IsEmitting() const { return emitting_; }
  int particleCount() const { return static_cast<int>(particles_.size()); }
  const std::vector<Particle>& particles() const { return particles_; }
  Vec3 ParticleWorldPosition(const Particle& p) const;
  // Seconds into the current emission cycle.
  float cycleTime() const { return static_cast<float>(cycleTime_); }

  // The binding-friendly forms (scene buttons, animation events).
  void PlayOp() { Play(); }
  void StopOp() { Stop(); }
  void ClearOp() { Clear(); }

  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;

 private:
  void PlaySelf();
  void StopSelf(StopBehavior behavior);
  void Simulate(float dt);
  void Emit(int count);
  bool AnyEffectBelowAlive() const;
  template <class F>
  void ForSelfAndChildren(bool withChildren, F f);

  double cycleTime_ = 0;
  double emittedByRate_ = 0;  // particles owed by the rate in this cycle, fractional
  size_t nextBurst_ = 0;      // bursts are kept sorted by time while emitting
  std::vector<ParticleBurst> sortedBursts_;
};

}  // namespace cb
