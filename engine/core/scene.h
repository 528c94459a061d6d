#pragma once
// The scene: owns every scene object, component, routine and service, runs the frame, and is
// the one place objects are created, cloned, found and destroyed.
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "engine/core/asset.h"
#include "engine/core/component.h"
#include "engine/core/object_storage.h"
#include "engine/core/random.h"
#include "engine/core/ref.h"
#include "engine/core/routine_scheduler.h"
#include "engine/core/scene_object.h"
#include "engine/core/service.h"
#include "engine/core/slot_table.h"
#include "engine/core/time.h"

namespace cb {

class TemplateAsset;

// Derives from SceneHandles first, and has no virtual functions: see scene_handles.h.
class Scene : private SceneHandles {
 public:
  struct Options {
    uint64_t seed = 1;
    // A dormant scene holds a template's contents: nothing in it ever gets a callback.
    bool dormant = false;
    AssetLibrary* assets = nullptr;  // shared with the templates it loads; may be null
  };
  Scene() : Scene(Options{}) {}
  explicit Scene(Options options);
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  bool dormant() const { return dormant_; }
  FrameTime& time() { return time_; }
  const FrameTime& time() const { return time_; }
  Random& random() { return random_; }
  RoutineScheduler& routines() { return routines_; }
  // The asset library; asserts when the scene was made without one.
  AssetLibrary& assets() const;
  bool hasAssets() const { return assets_ != nullptr; }

  // Objects -------------------------------------------------------------------------------
  SceneObject& CreateObject(std::string name, SceneObject* parent = nullptr);
  // Destroys an object with its children and components, or one component. It tests as
  // absent at once (OnDisable and OnDestroy run now); memory goes at the end of the frame.
  void Destroy(Object* object);
  void Destroy(const RefBase& ref) { Destroy(ref.object()); }
  // Counts the destroyed objects that were marked HeldDirectly. A system that keeps raw
  // pointers to such objects (for the frame's hot loops) looks its handles up again when the
  // count has moved since it last did, which it always can before the memory goes.
  uint64_t heldObjectsDestroyed() const { return heldObjectsDestroyed_; }

  // Copies a tree (from this scene or a template's): objects, components and every described
  // field. References inside the tree point at the copies; references outside it are kept
  // when they point into this scene and cleared otherwise. Created/OnEnable run for the whole
  // copy before this returns; Start runs before its first Update.
  SceneObject& Clone(const SceneObject& original, SceneObject* parent = nullptr);
  // Same, placing the copy's root at a world position and rotation.
  SceneObject& Clone(const SceneObject& original, Vec3 position, Quat rotation,
                     SceneObject* parent = nullptr);
  SceneObject& Instantiate(const TemplateAsset& t, SceneObject* parent = nullptr);
  SceneObject& Instantiate(const TemplateAsset& t, Vec3 position, Quat rotation,
                           SceneObject* parent = nullptr);

  // Lookups: active objects only, in creation order.
  SceneObject* Find(std::string_view name) const;
  SceneObject* FindWithTag(std::string_view tag) const;
  std::vector<SceneObject*> FindAllWithTag(std::string_view tag) const;
  template <class T>
  T* FindComponent(bool includeInactive = false) const;
  template <class T>
  std::vector<T*> FindComponents(bool includeInactive = false) const;
  // Root objects in order (the scene's top level), live ones only.
  const std::vector<SceneObject*>& roots() const { return roots_; }
  // Every live object in creation order.
  std::vector<SceneObject*> objects() const;
  size_t objectCount() const;
  // Live components, and every service in creation order (developer tools read them).
  size_t componentCount() const;
  std::vector<const SceneService*> services() const;

  // Construction batches -------------------------------------------------------------------
  // Loading and cloning build a whole tree first, set its fields, then run Created/OnEnable
  // for all of it. Batches nest: an inner batch wakes (or is aborted) with the outermost one.
  // Abort destroys what the batch made, with no callbacks.
  void BeginConstruction();
  void EndConstruction();
  void AbortConstruction();

  // Services --------------------------------------------------------------------------------
  template <class S>
  S& Service();
  template <class S>
  S* FindService() const;

  // The frame ---------------------------------------------------------------------------
  // One frame of `unscaledDeltaTime` seconds: starts, physics steps, updates, routines,
  // late updates, then the memory of destroyed objects is released.
  void RunFrame(float unscaledDeltaTime);
  // OnApplicationQuit on every created component of an active object, then services.
  void Quit();
  // Frames measure their phases into `timings` while it is set (null: no clock is read).
  // The caller keeps it alive.
  void SetFrameTimings(FrameTimings* timings) { timings_ = timings; }
  FrameTimings* frameTimings() const { return timings_; }

  // Internal to engine/core (components and scene objects call these).
  Object* Resolve(SlotId id) const;
  // Makes a component of `type` (which must have TypeInfo::create) on `owner`.
  Component& AttachComponent(SceneObject& owner, const TypeInfo& type);
  // Called by the destroying deletes of components and scene objects, after the destructor.
  void FreeComponentSlot(ObjectStorage::PoolId pool, void* slot) noexcept { storage_.Free(pool, slot); }
  void FreeObjectSlot(void* slot) noexcept { storage_.Free(objectPool_, slot); }
  void OnActiveChanged(SceneObject& root, bool wasActive);
  void OnEnabledChanged(Component& c);
  // Counts the times any object's layer changed, so an index by layer (the physics world's
  // queries) knows when to look again without a hook per object.
  uint64_t layerChanges() const { return layerChanges_; }

 private:
  SlotId Register(Object& o);
  void Release(SlotId id);
  void DestroyTree(SceneObject& o);
  // Ends the routines and runs OnDisable when OnEnable ran.
  void Deactivate(Component& c);
  // Deactivate, then OnDestroy once if the component was created.
  void Teardown(Component& c);
  // Visits the started, active and enabled components of one pass list in creation order.
  template <class F>
  void ForEachRunning(const std::vector<Component*>& pass, F&& visit);
  // The components that are a `type`, in creation order; made from a scan at the first
  // lookup of that type and kept from then on.
  const std::vector<Component*>& IndexOf(const TypeInfo& type) const;
  template <class T>
  const std::vector<Component*>& Candidates() const;
  // Calls one service hook on every service in creation order.
  template <class... Args>
  void ForEachService(void (SceneService::*call)(Args...), std::type_identity_t<Args>... args);
  void RunStarts();
  void RunFixedStep();
  void FreeDestroyed();
  void ActivateComponents(const std::vector<Component*>& list);
  SceneObject& CloneTree(const SceneObject& original, SceneObject* parent, const Vec3* position,
                         const Quat* rotation);
  SceneService* FindServiceByType(std::type_index t) const;
  void AddService(std::type_index t, std::unique_ptr<SceneService> s);

  friend class SceneObject;
  struct Batch {
    std::vector<SceneObject*> objects;
    std::vector<Component*> components;
  };
  // First, so that it goes last: every object and component below lives in its slots.
  ObjectStorage storage_;
  ObjectStorage::PoolId objectPool_;
  bool dormant_;
  AssetLibrary* assets_;
  FrameTime time_;
  Random random_;
  std::vector<std::unique_ptr<SceneObject>> owned_;  // every object, in creation order
  std::vector<SceneObject*> roots_;
  std::vector<Component*> components_;  // creation order: the order of every pass
  // The components whose class has the pass's callback, in creation order: a frame visits
  // these, not every component of the scene.
  std::vector<Component*> fixedUpdaters_;
  std::vector<Component*> updaters_;
  std::vector<Component*> lateUpdaters_;
  struct TypeIndex {
    const TypeInfo* type;
    std::vector<Component*> components;
  };
  mutable std::vector<TypeIndex> typeIndex_;  // the types looked up so far
  std::vector<Component*> pendingStart_;
  std::vector<Batch> construction_;  // open batches, innermost last
  // Destroyed since the last end of frame, whose memory goes then.
  std::vector<Component*> destroyedComponents_;
  std::vector<SceneObject*> destroyedObjects_;
  uint64_t lastSerial_ = 0;
  uint64_t layerChanges_ = 0;
  uint64_t heldObjectsDestroyed_ = 0;
  std::vector<std::pair<std::type_index, std::unique_ptr<SceneService>>> services_;
  RoutineScheduler routines_;
  bool tearingDown_ = false;
  FrameTimings* timings_ = nullptr;
};

template <class T>
const std::vector<Component*>& Scene::Candidates() const {
  // A reflected class has its own list, so a lookup costs what it finds, not the scene's size.
  if constexpr (OwnCbComponent<std::remove_cv_t<T>> && !std::is_same_v<std::remove_cv_t<T>, Component>)
    return IndexOf(TypeOf<std::remove_cv_t<T>>());
  else
    return components_;
}

template <class T>
T* Scene::FindComponent(bool includeInactive) const {
  for (Component* c : Candidates<T>())
    if (!c->destroyed() && (includeInactive || c->sceneObject().activeInHierarchy()))
      if (T* t = ComponentAs<T>(c)) return t;
  return nullptr;
}

template <class T>
std::vector<T*> Scene::FindComponents(bool includeInactive) const {
  std::vector<T*> out;
  for (Component* c : Candidates<T>())
    if (!c->destroyed() && (includeInactive || c->sceneObject().activeInHierarchy()))
      if (T* t = ComponentAs<T>(c)) out.push_back(t);
  return out;
}

template <class S>
S& Scene::Service() {
  if (SceneService* s = FindServiceByType(typeid(S))) return static_cast<S&>(*s);
  auto made = std::make_unique<S>(*this);
  S& ref = *made;
  AddService(typeid(S), std::move(made));
  return ref;
}

template <class S>
S* Scene::FindService() const {
  return static_cast<S*>(FindServiceByType(typeid(S)));
}

}  // namespace cb
