#pragma once
// A scene object: name, tag, scene layer, active flag, ordered children, a transform, and the
// components attached to it. The scene owns it; others hold it by Ref<SceneObject>.
#include <cstddef>
#include <functional>
#include <new>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"

namespace cb {

class Component;
struct TypeInfo;

class alignas(128) SceneObject final : public Object {
 public:
  static constexpr std::string_view kTypeName = "SceneObject";

  explicit SceneObject(std::string name = "SceneObject");
  ~SceneObject() override;
  // A scene object lives in a slot of its scene's storage: only Scene::CreateObject makes
  // one, and deleting one destroys it and gives the slot back.
  static void* operator new(std::size_t) = delete;
  static void* operator new(std::size_t, std::align_val_t) = delete;
  void operator delete(SceneObject* o, std::destroying_delete_t);

  const std::string& name() const { return name_; }
  void SetName(std::string n) { name_ = std::move(n); }
  const std::string& tag() const { return tag_; }
  void SetTag(std::string t) { tag_ = std::move(t); }
  bool CompareTag(std::string_view t) const { return tag_ == t; }
  // Scene layer 0..31; other values are clamped into range.
  int layer() const { return layer_; }
  void SetLayer(int layer);

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  // Deactivating ends the routines of every component below and calls their OnDisable.
  void SetActive(bool active);

  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }

  SceneObject* parent() const { return parent_; }
  // The names from the top of the scene down to this object, "Level 2/Holder/Spawn", as
  // messages and dumps name an object.
  std::string path() const;
  const std::vector<SceneObject*>& children() const { return children_; }
  int childCount() const { return static_cast<int>(children_.size()); }
  // nullptr when i is out of range.
  SceneObject* child(int i) const;
  // Direct child by name (first in order), or nullptr.
  SceneObject* FindChild(std::string_view name) const;
  // Moves under `newParent` (nullptr: the scene root), appended last. With
  // `keepWorldPose` the world position, rotation and scale stay; otherwise the local ones do.
  // Refused (returns false) for a destroyed parent or one inside this object's own subtree.
  bool SetParent(SceneObject* newParent, bool keepWorldPose = true);
  int siblingIndex() const;
  void SetSiblingIndex(int index);
  bool IsChildOf(const SceneObject& ancestor) const;  // true for itself too
  // Some system keeps a raw pointer to this object: its destruction then moves the scene's
  // heldObjectsDestroyed() (see there). Never cleared; a false alarm only costs a lookup.
  void MarkHeldDirectly() { heldDirectly_ = true; }

  // Components in attach order.
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
  template <class T>
  T& AddComponent();
  Component& AddComponent(const TypeInfo& type);

  // First component that is a T, in attach order; nullptr when none.
  template <class T>
  T* GetComponent() const;
  template <class T>
  std::vector<T*> GetComponents() const;
  // Self first, then the children depth first in order. Inactive objects are skipped
  // unless includeInactive.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
  // Self, then the parent chain upwards.
  template <class T>
  T* GetComponentInParent() const;

 private:
  friend class Scene;
  friend class Transform;
  void RefreshActiveInHierarchy();
  void CollectComponents(bool includeInactive, const std::function<bool(Component*)>& visit) const;

  // The order is the memory layout, chosen for the frame's walks up parent chains (world
  // poses, physics syncs): the transform and the parent link share the object's second cache
  // line, so one step up a chain reads one line, and the object header (serial, the destroyed
  // flag) is its 128-byte neighbour, which the memory fetches with it.
  std::vector<std::unique_ptr<Component>> components_;
  alignas(64) Transform transform_;
  SceneObject* parent_ = nullptr;
  std::vector<SceneObject*> children_;
  int layer_ = 0;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;
  bool heldDirectly_ = false;  // in the padding before the name: the layout stays
  std::string name_;
  std::string tag_ = "Untagged";
};

}  // namespace cb
