#pragma once
// Handles between objects. A Ref names an object by scene, slot and generation; it never
// dangles: once the object is destroyed the Ref tests false and get() returns nullptr.
#include <cassert>
#include <cstddef>
#include <type_traits>

#include "engine/core/object.h"
#include "engine/core/scene_handles.h"

namespace cb {

// The type-erased part that reflection reads and writes; every Ref<T> has this layout.
struct RefBase {
  Scene* scene = nullptr;
  SlotId id;

  Object* object() const { return scene ? ResolveObject(scene, id) : nullptr; }
  bool operator==(const RefBase& o) const { return scene == o.scene && id == o.id; }
};

template <class T>
class Ref : public RefBase {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* p) {  // NOLINT: implicit, a live pointer is always a valid handle
    if (p) {
      scene = &p->scene();
      id = p->id();
    }
  }
  Ref(T& p) : Ref(&p) {}
  template <class U>
    requires std::is_base_of_v<T, U>
  Ref(const Ref<U>& o) {  // NOLINT: upcast
    scene = o.scene;
    id = o.id;
  }

  T* get() const { return static_cast<T*>(object()); }
  T* operator->() const {
    T* p = get();
    assert(p && "dereferencing a missing object: test the Ref before use");
    return p;
  }
  T& operator*() const { return *operator->(); }
  explicit operator bool() const { return get() != nullptr; }

  // Same identity (not liveness): a Ref to a destroyed object still equals its old copies.
  bool operator==(const Ref& o) const { return RefBase::operator==(o); }
  // By what the Ref resolves to now: a Ref to a destroyed object equals nullptr.
  bool operator==(const T* p) const { return get() == p; }

  // Downcast with a type check: nothing when the object is not a U.
  template <class U>
  Ref<U> As() const {
    return Ref<U>(dynamic_cast<U*>(get()));
  }

  void Reset() { *this = Ref{}; }
};

}  // namespace cb
