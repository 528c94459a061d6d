#include "engine/fx/particle_effect.h"

#include <algorithm>
#include <cmath>

#include "engine/core/scene.h"
#include "engine/fx/emitter_shape.h"

namespace cb {

namespace {
constexpr double kMaxCyclesPerFrame = 1000;
}  // namespace

const EnumInfo& EnumInfoOf(SimulationSpace) {
  static const EnumInfo info{"SimulationSpace", {{"Local", 0}, {"World", 1}}};
  return info;
}

const EnumInfo& EnumInfoOf(EmitterShape) {
  static const EnumInfo info{"EmitterShape", {{"Sphere", 0}, {"Hemisphere", 1}, {"Cone", 2}}};
  return info;
}

void ParticleBurst::Describe(TypeBuilder<ParticleBurst>& t) {
  CB_FIELD(t, time);
  CB_FIELD(t, count);
}

void ParticleEffect::Describe(TypeBuilder<ParticleEffect>& t) {
  CB_FIELD(t, duration);
  CB_FIELD(t, loop);
  CB_FIELD(t, playOnStart);
  CB_FIELD(t, startLifetime);
  CB_FIELD(t, startSpeed);
  CB_FIELD(t, startSize);
  CB_FIELD(t, startColor);
  CB_FIELD(t, endAlpha);
  CB_FIELD(t, endSizeScale);
  CB_FIELD(t, gravityScale);
  CB_FIELD(t, drag);
  CB_FIELD(t, simulationSpace);
  CB_FIELD(t, shape);
  CB_FIELD(t, shapeRadius);
  CB_FIELD(t, coneAngle);
  CB_FIELD(t, rateOverTime);
  CB_FIELD(t, bursts);
  CB_FIELD(t, maxParticles);
  CB_FIELD(t, additive);
  CB_FIELD(t, destroyWhenDone);
  t.Operation("Play", &ParticleEffect::PlayOp);
  t.Operation("Stop", &ParticleEffect::StopOp);
  t.Operation("Clear", &ParticleEffect::ClearOp);
}

template <class F>
void ParticleEffect::ForSelfAndChildren(bool withChildren, F f) {
  if (!withChildren) {
    f(*this);
    return;
  }
  // Self first, then the effects below in depth-first order.
  for (ParticleEffect* e : GetComponentsInChildren<ParticleEffect>()) f(*e);
}

void ParticleEffect::Play(bool withChildren) {
  ForSelfAndChildren(withChildren, [](ParticleEffect& e) { e.PlaySelf(); });
}

void ParticleEffect::Stop(bool withChildren, StopBehavior behavior) {
  ForSelfAndChildren(withChildren, [behavior](ParticleEffect& e) { e.StopSelf(behavior); });
}

void ParticleEffect::Clear(bool withChildren) {
  ForSelfAndChildren(withChildren, [](ParticleEffect& e) { e.particles_.clear(); });
}

void ParticleEffect::PlaySelf() {
  // A cycle in progress goes on; one that has ended starts again beside its dying particles.
  if (emitting_ || destroyed()) return;
  playing_ = emitting_ = everPlayed_ = true;
  cycleTime_ = 0;
  emittedByRate_ = 0;
  nextBurst_ = 0;
  sortedBursts_ = bursts;
  std::stable_sort(sortedBursts_.begin(), sortedBursts_.end(),
                   [](const ParticleBurst& a, const ParticleBurst& b) { return a.time < b.time; });
}

void ParticleEffect::StopSelf(StopBehavior behavior) {
  playing_ = emitting_ = false;
  if (behavior == StopBehavior::StopEmittingAndClear) particles_.clear();
}

void ParticleEffect::Start() {
  if (playOnStart) PlaySelf();
}

void ParticleEffect::OnEnable() {
  // Re-activation replays like the first start; the first start itself is Start's.
  if (started() && playOnStart) PlaySelf();
}

void ParticleEffect::OnDisable() {
  // An inactive effect shows nothing and keeps nothing to resume.
  StopSelf(StopBehavior::StopEmittingAndClear);
}

void ParticleEffect::LateUpdate() {
  // Nothing out and nothing to emit: a step would only find that again. An effect that is to
  // destroy itself once done still looks every frame, for the effects below it may be alive.
  if (!emitting_ && !playing_ && particles_.empty() && !(everPlayed_ && destroyWhenDone)) return;
  Simulate(scene().time().deltaTime());
}

Vec3 ParticleEffect::ParticleWorldPosition(const Particle& p) const {
  return simulationSpace == SimulationSpace::World ? p.position : transform().TransformPoint(p.position);
}

void ParticleEffect::Simulate(float dt) {
  // An infinite frame (a huge time scale) would leave NaN ages and cycle times behind.
  if (!std::isfinite(dt) || dt < 0) dt = 0;
  constexpr float kStandardGravity = 9.81f;
  Vec3 gravity = Vec3::Down() * (kStandardGravity * gravityScale);
  // Only moving particles need the pull in local space; an idle effect (most of a crowd's)
  // skips the walk up its chain.
  if (simulationSpace == SimulationSpace::Local && !particles_.empty())
    gravity = transform().InverseTransformDirection(gravity);
  const float keep = std::fmax(0.0f, 1 - drag * dt);

  // Age and move what is out; emission follows, so a new particle starts its life at age 0.
  std::erase_if(particles_, [&](Particle& p) {
    p.age += dt;
    if (p.age >= p.lifetime) return true;
    p.velocity = (p.velocity + gravity * dt) * keep;
    p.position += p.velocity * dt;
    float t = p.age / p.lifetime;
    p.size = p.startSize * (1 + (endSizeScale - 1) * t);
    p.color = p.startColor;
    p.color.a = p.startColor.a * (1 + (endAlpha - 1) * t);
    return false;
  });

  if (emitting_) {
    // A cycle shorter than this guard would make a looping effect spin on one frame.
    const double cycle = std::max(duration, 0.01f);
    double to = cycleTime_ + dt;
    // Every cycle a frame spans is played, up to kMaxCyclesPerFrame: beyond that (a frame
    // scaled to hours) the earliest are left out, so the frame's work stays bounded.
    if (loop && to > kMaxCyclesPerFrame * cycle) to = (kMaxCyclesPerFrame - 1) * cycle + std::fmod(to, cycle);
    for (;;) {
      const double segmentEnd = std::min(to, cycle);
      const bool cycleEnds = to >= cycle;
      // Bursts due in [start of this step, end]; one timed at the cycle's end counts as due when
      // the cycle ends.
      while (nextBurst_ < sortedBursts_.size() &&
             (sortedBursts_[nextBurst_].time < segmentEnd || cycleEnds))
        Emit(sortedBursts_[nextBurst_++].count);
      // The rate as a running total, so frame length cannot change how many come out.
      const double owed = std::floor(rateOverTime * segmentEnd + 1e-6) - emittedByRate_;
      if (owed > 0) {
        Emit(static_cast<int>(owed));
        emittedByRate_ += owed;
      }
      if (!cycleEnds) {
        cycleTime_ = to;
        break;
      }
      if (!loop) {
        emitting_ = false;
        cycleTime_ = cycle;
        break;
      }
      to -= cycle;
      cycleTime_ = 0;
      emittedByRate_ = 0;
      nextBurst_ = 0;
    }
  }

  if (!emitting_ && particles_.empty()) {
    playing_ = false;
    if (destroyWhenDone && everPlayed_ && !AnyEffectBelowAlive()) scene().Destroy(&sceneObject());
  }
}

bool ParticleEffect::AnyEffectBelowAlive() const {
  for (ParticleEffect* e : GetComponentsInChildren<ParticleEffect>())
    if (e != this && (e->emitting_ || !e->particles_.empty())) return true;
  return false;
}

void ParticleEffect::Emit(int count) {
  Random& random = scene().random();
  const bool world = simulationSpace == SimulationSpace::World;
  for (int i = 0; i < count && static_cast<int>(particles_.size()) < maxParticles; ++i) {
    Particle p;
    p.lifetime = std::fmax(1e-3f, random.Range(startLifetime.x, startLifetime.y));
    float speed = random.Range(startSpeed.x, startSpeed.y);
    p.startSize = p.size = random.Range(startSize.x, startSize.y);
    p.startColor = p.color = startColor;
    EmitterSample s = SampleEmitter(shape, shapeRadius, coneAngle, random);
    if (world) {
      p.position = transform().TransformPoint(s.position);
      p.velocity = transform().TransformDirection(s.direction) * speed;
    } else {
      p.position = s.position;
      p.velocity = s.direction * speed;
    }
    particles_.push_back(p);
  }
}

}  // namespace cb
