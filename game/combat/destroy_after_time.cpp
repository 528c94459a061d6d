/*
 * Counts a timer up to a lifetime, then explodes the linked bullet if it is a rocket and destroys
 * the target object.
 */
#include "game/combat/destroy_after_time.h"

#include "engine/core/scene.h"
#include "game/combat/bullet.h"

namespace cagebreak {

void DestroyAfterTime::Describe(cb::TypeBuilder<DestroyAfterTime>& t) {
  CB_FIELD(t, timer);
  CB_FIELD(t, timeDeltaTime);
  CB_FIELD(t, timeToAdd);
  CB_FIELD(t, timeToDestroyAfter);
  CB_FIELD(t, sceneObjectToDestroy);
  CB_FIELD(t, bullet);
}

void DestroyAfterTime::Start() {
  if (!sceneObjectToDestroy) sceneObjectToDestroy = &sceneObject();
  // A non-zero timeToAdd with timeDeltaTime off is kept as a fixed step per frame, so the lifetime
  // then depends on the frame rate.
  if (timeToAdd == 0) {
    timeToAdd = scene().time().deltaTime();
    timeDeltaTime = true;
  }
}

void DestroyAfterTime::Update() {
  if (timeDeltaTime) timeToAdd = scene().time().deltaTime();
  if (timer < timeToDestroyAfter) {
    timer += timeToAdd;
    return;
  }
  if (bullet && bullet->isRocket) bullet->DestroySelf();
  // The rocket's explosion may already have removed it: destroying twice is harmless.
  if (cb::SceneObject* target = sceneObjectToDestroy.get()) {
    // Switched off first, so the object is already inactive when its destruction is requested.
    target->SetActive(false);
    scene().Destroy(target);
  }
}

}  // namespace cagebreak
