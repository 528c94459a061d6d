#pragma once
// Components: the behaviour attached to scene objects. The scene calls, on one thread and in
// creation order within each pass:
//   Created()      once, when the object is first active in the hierarchy (for a clone or a
//                  loaded scene: after every field of the whole tree is set)
//   OnEnable()     each time the component becomes active and enabled (after Created)
//   Start()        once, before its first Update, when active and enabled; a component made
//                  during another callback starts only after that callback has returned
//   FixedUpdate()  every physics step, before the physics world steps
//   Update()       every frame
//   (routines)     after every Update, see routine.h
//   LateUpdate()   every frame, after the routines
//   OnDisable()    when it stops being active and enabled (also when destroyed)
//   OnDestroy()    when destroyed, after OnDisable
//   OnApplicationQuit()  before the app saves and exits
// Contact and editor-drawing callbacks are interfaces of engine/physics and engine/render.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <new>
#include <string_view>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/reflection.h"
#include "engine/core/routine.h"
#include "engine/core/scene_object.h"

namespace cb {

// Aligned to a cache line: the frame's passes read the vtable pointer and the state flags of
// every component they visit, and these then share one line, which a pass over a scene too
// big for the cache waits on once per component rather than twice.
class alignas(64) Component : public Object {
 public:
  static constexpr std::string_view kTypeName = "Component";
  static void Describe(TypeBuilder<Component>&) {}
  // The component's own reflected class (each CB_COMPONENT overrides ReflectedType).
  const TypeInfo& type() const { return ReflectedType(); }

  SceneObject& sceneObject() const { return *owner_; }
  Transform& transform() const { return owner_->transform(); }

  bool enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  bool isActiveAndEnabled() const { return enabled_ && ownerActive_ && !inConstruction_ && !destroyed(); }
  bool started() const { return started_; }

  RoutineHandle StartRoutine(Routine routine);
  void StopRoutine(RoutineHandle h);
  void StopAllRoutines();
  bool IsRunning(RoutineHandle h) const;

  template <class T>
  T* GetComponent() const { return owner_->GetComponent<T>(); }
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    return owner_->GetComponentInChildren<T>(includeInactive);
  }
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    return owner_->GetComponentsInChildren<T>(includeInactive);
  }
  template <class T>
  T* GetComponentInParent() const { return owner_->GetComponentInParent<T>(); }

  // A component lives in a slot of its scene's storage: only the scene makes one (through its
  // type's TypeInfo::create), and deleting one destroys it and gives the slot back.
  static void* operator new(std::size_t) = delete;
  static void* operator new(std::size_t, std::align_val_t) = delete;
  void operator delete(Component* c, std::destroying_delete_t);

  // Lifecycle callbacks; the scene calls them, game code does not.
  virtual void Created() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void FixedUpdate() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnApplicationQuit() {}

 private:
  friend class Scene;
  friend class SceneObject;
  friend class RoutineScheduler;
  friend constexpr Component* CbNearestReflected(Component*, detail::ReflectTag<Component>) { return nullptr; }
  virtual const TypeInfo& ReflectedType() const { return TypeOf<Component>(); }
  void RefreshRunsInPasses() { runsInPasses_ = started_ && isActiveAndEnabled(); }

  SceneObject* owner_ = nullptr;
  bool enabled_ = true;
  bool created_ = false;
  bool started_ = false;
  bool enableCalled_ = false;  // OnEnable ran without its OnDisable yet
  bool inConstruction_ = false;  // being loaded or cloned: no callbacks until the tree is whole
  // Started, active and enabled (isActiveAndEnabled), kept up to date by every change of
  // those: the one byte the frame's passes test for each component they visit.
  bool runsInPasses_ = false;
  uint16_t pool_ = 0;  // the storage pool of the scene that holds this component's slot
  // The owner's activeInHierarchy, kept here so that the frame's passes, which ask every
  // component, read only the component's own memory.
  bool ownerActive_ = true;
  int routineCount_ = 0;
};

// `c` as a T, or nullptr: the one test behind every component query. A class that declares
// its own CB_COMPONENT is found through the reflected type chain, several times cheaper than
// a dynamic_cast; interfaces (the contact and gizmo callbacks) and classes without their own
// CB_COMPONENT need the dynamic_cast. The two agree because every component is made through
// its TypeInfo, so its type() is its own class's, and each CB_COMPONENT names its nearest
// reflected base, so the chain holds every reflected class the object derives from.
template <class T>
concept OwnCbComponent = std::is_base_of_v<Component, T> && detail::ReflectionAccess::DescribesItself<T>();

template <class T>
T* ComponentAs(Component* c) {
  using Plain = std::remove_cv_t<T>;
  if constexpr (std::is_same_v<Plain, Component>) return c;
  else if constexpr (OwnCbComponent<Plain>) return c->type().IsA(TypeOf<Plain>()) ? static_cast<T*>(c) : nullptr;
  else return dynamic_cast<T*>(c);
}

// SceneObject's component queries -----------------------------------------------------------

template <class T>
T& SceneObject::AddComponent() {
  static_assert(std::is_base_of_v<Component, T>, "AddComponent takes a component type");
  return static_cast<T&>(AddComponent(TypeOf<T>()));
}

template <class T>
T* SceneObject::GetComponent() const {
  for (auto& c : components_)
    if (!c->destroyed())
      if (T* t = ComponentAs<T>(c.get())) return t;
  return nullptr;
}

template <class T>
std::vector<T*> SceneObject::GetComponents() const {
  std::vector<T*> out;
  for (auto& c : components_)
    if (!c->destroyed())
      if (T* t = ComponentAs<T>(c.get())) out.push_back(t);
  return out;
}

template <class T>
T* SceneObject::GetComponentInChildren(bool includeInactive) const {
  T* found = nullptr;
  CollectComponents(includeInactive, [&](Component* c) {
    found = ComponentAs<T>(c);
    return found == nullptr;
  });
  return found;
}

template <class T>
std::vector<T*> SceneObject::GetComponentsInChildren(bool includeInactive) const {
  std::vector<T*> out;
  CollectComponents(includeInactive, [&](Component* c) {
    if (T* t = ComponentAs<T>(c)) out.push_back(t);
    return true;
  });
  return out;
}

template <class T>
T* SceneObject::GetComponentInParent() const {
  for (const SceneObject* o = this; o; o = o->parent())
    if (T* t = o->GetComponent<T>()) return t;
  return nullptr;
}

template <class V>
V* FieldByName(Component& c, std::string_view name) {
  const FieldInfo* f = c.type().FindField(name);
  if (!f || f->type != &ValueTypeOf<V>()) return nullptr;
  return static_cast<V*>(f->In(TypeInfo::OwnerOf(c)));
}

}  // namespace cb
