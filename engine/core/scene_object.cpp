/*
 * Keeps an object's links to its parent and siblings, its active flags and its layer consistent
 * with the scene that owns it. Top-level objects have no parent and sit in the scene's root list,
 * so code that reorders or moves an object picks between that list and the parent's children.
 * Activation and reparenting share one sequence: change the link or flag, refresh the cached state
 * down the subtree, then notify the scene if this object's effective state changed.
 */
#include "engine/core/scene_object.h"

#include <algorithm>
#include <cassert>

#include "engine/core/component.h"
#include "engine/core/scene.h"

namespace cb {

// The layout the walks up a chain rely on (see the members).
static_assert(sizeof(Transform) + sizeof(SceneObject*) <= 64, "the transform and its parent link fill one cache line");

SceneObject::SceneObject(std::string name) : transform_(*this), name_(std::move(name)) {}

SceneObject::~SceneObject() = default;

// The scene is fetched before the destructor runs, because the object can't be asked for it
// afterwards, and the slot goes back last.
void SceneObject::operator delete(SceneObject* o, std::destroying_delete_t) {
  Scene& scene = o->scene();
  o->~SceneObject();
  scene.FreeObjectSlot(o);
}

void SceneObject::SetLayer(int layer) {
  const int clamped = std::clamp(layer, 0, 31);
  // Compares the clamped value, so asking for 40 on an object in layer 31 doesn't move the scene's
  // change count.
  if (clamped == layer_) return;
  layer_ = clamped;
  ++scene().layerChanges_;
}

SceneObject* SceneObject::child(int i) const {
  return i >= 0 && i < childCount() ? children_[static_cast<size_t>(i)] : nullptr;
}

std::string SceneObject::path() const {
  std::string path = name_;
  for (const SceneObject* p = parent_; p; p = p->parent_) path = p->name_ + "/" + path;
  return path;
}

SceneObject* SceneObject::FindChild(std::string_view name) const {
  for (SceneObject* c : children_)
    if (c->name_ == name) return c;
  return nullptr;
}

void SceneObject::SetActive(bool active) {
  if (activeSelf_ == active || destroyed()) return;
  bool was = activeInHierarchy_;
  activeSelf_ = active;
  RefreshActiveInHierarchy();
  // Under an inactive parent only activeSelf_ changes; the effective state stays false, here and
  // below, so the scene isn't told.
  if (was != activeInHierarchy_) scene().OnActiveChanged(*this, was);
}

// Sets this object's flag before recursing, since each child computes its own from its parent's
// cached value.
void SceneObject::RefreshActiveInHierarchy() {
  activeInHierarchy_ = activeSelf_ && (!parent_ || parent_->activeInHierarchy_);
  for (auto& c : components_) {
    c->ownerActive_ = activeInHierarchy_;
    c->RefreshRunsInPasses();
  }
  for (SceneObject* c : children_) c->RefreshActiveInHierarchy();
}

bool SceneObject::IsChildOf(const SceneObject& ancestor) const {
  for (const SceneObject* o = this; o; o = o->parent_)
    if (o == &ancestor) return true;
  return false;
}

int SceneObject::siblingIndex() const {
  const auto& list = parent_ ? parent_->children_ : scene().roots();
  auto it = std::find(list.begin(), list.end(), this);
  return it == list.end() ? -1 : static_cast<int>(it - list.begin());
}

bool SceneObject::SetParent(SceneObject* newParent, bool keepWorldPose) {
  if (destroyed()) return false;
  // Refusing a parent from this object's own subtree, itself included, keeps the chain free of
  // cycles, which the upward walks need to end.
  if (newParent && (newParent->destroyed() || newParent->IsChildOf(*this) ||
                    &newParent->scene() != &scene()))
    return false;
  if (newParent == parent_) return true;
  // Read before relinking, while the old parent still determines the world pose.
  Vec3 worldPos = transform_.position();
  Quat worldRot = transform_.rotation();
  Vec3 worldScale = transform_.lossyScale();

  auto& from = parent_ ? parent_->children_ : scene().roots_;
  std::erase(from, this);
  parent_ = newParent;
  auto& to = parent_ ? parent_->children_ : scene().roots_;
  to.push_back(this);

  if (keepWorldPose) {
    transform_.SetPosition(worldPos);
    transform_.SetRotation(worldRot);
    Vec3 ps = parent_ ? parent_->transform_.lossyScale() : Vec3::One();
    transform_.SetLocalScale(DivideSafe(worldScale, ps));
  } else {
    transform_.SetLocalPosition(transform_.localPosition());  // bumps the version
  }
  bool was = activeInHierarchy_;
  RefreshActiveInHierarchy();
  if (was != activeInHierarchy_) scene().OnActiveChanged(*this, was);
  return true;
}

void SceneObject::SetSiblingIndex(int index) {
  auto& list = parent_ ? parent_->children_ : scene().roots_;
  auto it = std::find(list.begin(), list.end(), this);
  if (it == list.end()) return;
  list.erase(it);
  // Clamped after the removal: moving A to 2 in A, B, C leaves B, C, then gives B, C, A.
  index = std::clamp(index, 0, static_cast<int>(list.size()));
  list.insert(list.begin() + index, this);
}

Component& SceneObject::AddComponent(const TypeInfo& type) {
  return scene().AttachComponent(*this, type);
}

void SceneObject::CollectComponents(bool includeInactive,
                                    const std::function<bool(Component*)>& visit) const {
  // Depth first, self before children; `visit` returns false to stop.
  std::vector<const SceneObject*> stack{this};
  while (!stack.empty()) {
    const SceneObject* o = stack.back();
    stack.pop_back();
    // Skipping an object also skips its subtree, as its children are never pushed.
    if (o->destroyed() || (!includeInactive && !o->activeInHierarchy_)) continue;
    for (auto& c : o->components_)
      if (!c->destroyed() && !visit(c.get())) return;
    // Pushed in reverse so that the first child is popped first.
    for (auto it = o->children_.rbegin(); it != o->children_.rend(); ++it) stack.push_back(*it);
  }
}

}  // namespace cb
