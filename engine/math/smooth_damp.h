#pragma once
// Critically damped smoothing of a value towards a target, in single precision. The caller
// keeps the velocity between calls (start it at zero); each call advances one step of
// `deltaTime` seconds and returns the new value.
//
//   smoothTime  roughly the time to reach the target, in seconds; raised to at least 0.0001
//   maxSpeed    cap on the speed, in units per second (default: none); a negative cap counts
//               as zero. The distance still to go is cut to maxSpeed * smoothTime.
//
// A step that would pass the target lands exactly on it and sets the velocity to zero.
// deltaTime 0 leaves the value where it is (up to rounding) and the velocity unchanged.
#include <limits>

#include "engine/math/vector.h"

namespace cb {

constexpr float kNoMaxSpeed = std::numeric_limits<float>::infinity();

float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime,
                 float maxSpeed = kNoMaxSpeed);
Vec2 SmoothDamp(Vec2 current, Vec2 target, Vec2& velocity, float smoothTime, float deltaTime,
                float maxSpeed = kNoMaxSpeed);
Vec3 SmoothDamp(Vec3 current, Vec3 target, Vec3& velocity, float smoothTime, float deltaTime,
                float maxSpeed = kNoMaxSpeed);

}  // namespace cb
