#pragma once
// A projectile's lifetime. Its "range" is this lifetime in seconds: it flies speed x range
// world units. The object goes on the first frame that begins with the timer at or past the
// lifetime, one frame after the timer reached it; a rocket explodes then, hurting no one.
#include "engine/core/component.h"

namespace cagebreak {

class Bullet;

class DestroyAfterTime : public cb::Component {
  CB_COMPONENT(DestroyAfterTime, cb::Component)
 public:
  float timer = 0;          // seconds accumulated
  bool timeDeltaTime = false;  // add each frame's time rather than a fixed amount
  float timeToAdd = 0;      // added per frame; 0 at start means "the frame time"
  float timeToDestroyAfter = 0;  // the lifetime; the shooter sets it to the weapon's range
  cb::Ref<cb::SceneObject> sceneObjectToDestroy;  // its own object when none
  cb::Ref<Bullet> bullet;

  void Start() override;
  void Update() override;
};

}  // namespace cagebreak
