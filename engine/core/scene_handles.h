#pragma once
// The part of a scene that handles resolve through: its slot table. A handle knows its scene
// only as a pointer to a class it cannot see (scene.h includes ref.h), and resolving one is
// among the commonest things a frame does; Scene derives from this first and has no virtual
// functions, so the table sits at the scene's own address and a handle resolves inline.
#include "engine/core/object.h"
#include "engine/core/slot_table.h"

namespace cb {

class SceneHandles {
 protected:
  SceneHandles() = default;
  ~SceneHandles() = default;
  // A destroyed object's slot is vacated when it is destroyed, so it tests absent at once.
  SlotTable<Object> slots_;

 private:
  friend Object* ResolveObject(const Scene* scene, SlotId id);
};

// Looks an id up in its scene: the object, or nullptr once destroyed.
inline Object* ResolveObject(const Scene* scene, SlotId id) {
  return reinterpret_cast<const SceneHandles*>(scene)->slots_.Get(id);
}

}  // namespace cb
