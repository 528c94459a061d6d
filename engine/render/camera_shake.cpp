/*
 * Computes the camera's shake offset as a sum over impulses. A source clamps its settings into an
 * impulse and adds it to the scene's list; Offset drops the finished ones, then sums each
 * remaining displacement, a wave scaled by the envelope.
 */
#include "engine/render/camera_shake.h"

#include <algorithm>
#include <cmath>

#include "engine/core/scene.h"
#include "engine/math/scalar.h"
#include "engine/render/camera_brain.h"

namespace cb {

float CameraImpulse::Envelope(float age) const {
  if (age < 0 || age >= duration()) return 0;
  // With an attack time of 0 this test fails, so the division is never reached.
  if (age < attackTime) return age / attackTime;
  age -= attackTime;
  if (age <= sustainTime) return 1;
  age -= sustainTime;
  // Smooth fall to exactly zero at the end of the decay.
  float t = 1 - age / decayTime;
  // With the default times, age 0.32 is 0.2 into the 0.4 decay: t is 0.5 and the strength 0.25.
  return t * t;
}

Vec3 CameraImpulse::Displacement(float age) const {
  float e = Envelope(age);
  if (e == 0) return {};
  // Along the force, with a smaller sideways wobble at other frequencies so the shake does not
  // read as a straight line.
  float phase = 2 * kPi * frequency * age;
  float along = std::sin(phase);
  Vec3 dir = force.Normalized();
  // A cross product with a parallel vector is zero, so a nearly vertical force, such as the
  // default one, takes the right axis instead of up.
  Vec3 side = Cross(dir, std::fabs(dir.y) > 0.9f ? Vec3::Right() : Vec3::Up()).Normalized();
  float wobble = 0.35f * std::sin(phase * 1.7f + 1.3f);
  float length = force.Length();
  return (dir * along + side * wobble) * (length * e);
}

Vec3 CameraShake::Offset(double time) {
  // Dropped impulses do not come back, so ask for times in rising order.
  std::erase_if(impulses_, [&](const CameraImpulse& i) {
    return time - i.startTime >= i.duration();
  });
  Vec3 sum;
  for (const CameraImpulse& i : impulses_) sum += i.Displacement(static_cast<float>(time - i.startTime));
  return sum;
}

void CameraImpulseSource::Describe(TypeBuilder<CameraImpulseSource>& t) {
  CB_FIELD(t, defaultVelocity);
  CB_FIELD(t, amplitudeGain);
  CB_FIELD(t, frequencyGain);
  CB_FIELD(t, attackTime);
  CB_FIELD(t, sustainTime);
  CB_FIELD(t, decayTime);
  t.Operation("GenerateImpulse",
              static_cast<void (CameraImpulseSource::*)()>(&CameraImpulseSource::GenerateImpulse));
}

void CameraImpulseSource::Created() { scene().Service<CameraBrain>(); }

void CameraImpulseSource::GenerateImpulse(Vec3 force) {
  if (scene().dormant()) return;
  CameraImpulse i;
  i.force = force * amplitudeGain;
  i.startTime = scene().time().time();
  i.attackTime = std::max(attackTime, 0.0f);
  i.sustainTime = std::max(sustainTime, 0.0f);
  // Keeps the envelope's division by the decay time away from zero.
  i.decayTime = std::max(decayTime, 1e-3f);
  i.frequency = 12.0f * std::max(frequencyGain, 0.0f);
  scene().Service<CameraShake>().Add(i);
}

}  // namespace cb
