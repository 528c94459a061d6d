#pragma once
// A fingerprint of everything that plays, written to the event log once per second of game
// time, so that two runs can be compared far beyond their events: a replay that drifts shows
// in the first second it drifts.
//
//   {"frame":61,"t":1.0166,"event":"state_hash","hash":"9c1e0f3a5b2d4e61","fighters":12}
//
// The hash covers every fighter (active flag, world position, health), every coin on the
// ground (world position) and the player's balance, bit for bit, in creation order.
#include <cstdint>

#include "engine/core/service.h"

namespace cagebreak {

class StateHashLog final : public cb::SceneService {
 public:
  explicit StateHashLog(cb::Scene& scene) : cb::SceneService(scene) {}
  // After the frame's last update: the state the frame leaves.
  void AfterLateUpdate() override;
  // The hash of the state now (also what the log shows).
  uint64_t Hash() const;

 private:
  long long lastSecond_ = 0;  // whole seconds of game time already logged
};

}  // namespace cagebreak
