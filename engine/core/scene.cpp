#include "engine/core/scene.h"

#include <algorithm>
#include <cassert>
#include <chrono>
#include <cmath>
#include <functional>
#include <map>
#include <type_traits>

#include "engine/core/template_asset.h"

namespace cb {
namespace {

Object* Address(Object* p) { return p; }
template <class T>
Object* Address(const std::unique_ptr<T>& p) { return p.get(); }

// Takes `gone` (sorted by serial) out of `list` (in serial order, holding some of them),
// keeping the order of the rest; what it takes goes to `taken` when given. It reads only the
// entries its binary searches land on, never every live one, so freeing a few objects costs
// little in a scene of many.
template <class P, class G>
void TakeOutInSerialOrder(std::vector<P>& list, const std::vector<G*>& gone, std::vector<P>* taken = nullptr) {
  size_t in = 0, out = 0;
  auto keepUpTo = [&](size_t end) {
    for (; in < end; ++in, ++out)
      if (out != in) list[out] = std::move(list[in]);
  };
  for (const G* g : gone) {
    auto at = std::lower_bound(list.begin() + static_cast<std::ptrdiff_t>(in), list.end(), g->serial(),
                               [](const P& p, uint64_t serial) { return Address(p)->serial() < serial; });
    if (at == list.end()) break;
    if (Address(*at) != g) continue;  // not in this list
    keepUpTo(static_cast<size_t>(at - list.begin()));
    if (taken) taken->push_back(std::move(list[in]));
    ++in;
  }
  keepUpTo(list.size());
  list.erase(list.begin() + static_cast<std::ptrdiff_t>(out), list.end());
}

}  // namespace

// Handles find the slot table at the scene's own address (see scene_handles.h).
static_assert(!std::is_polymorphic_v<Scene>, "a virtual function would put a vtable pointer before the slot table");

Scene::Scene(Options options)
    : objectPool_(storage_.PoolFor(&objectPool_, sizeof(SceneObject), alignof(SceneObject))),
      dormant_(options.dormant), assets_(options.assets), random_(options.seed), routines_(time_) {
  assert(static_cast<const void*>(static_cast<const SceneHandles*>(this)) == this &&
         "the slot table must sit at the scene's own address");
}

Scene::~Scene() {
  tearingDown_ = true;
  routines_.Clear();
  // Objects go before services: engine components give back what they hold in a service
  // (a physics body, a sound voice) from their destructors. No callbacks run at teardown.
  roots_.clear();
  components_.clear();
  fixedUpdaters_.clear();
  updaters_.clear();
  lateUpdaters_.clear();
  typeIndex_.clear();
  pendingStart_.clear();
  destroyedComponents_.clear();
  destroyedObjects_.clear();
  // Children go before their parents, whatever order they were made in (a child made first
  // and parented later would otherwise outlive its parent), since a component's destructor
  // may still read its world pose through the parent chain.
  // Nothing here allocates (stable_sort falls back to sorting in place when it gets no
  // buffer): a scene is also torn down while a failed allocation unwinds.
  auto depth = [](const SceneObject* o) {
    int d = 0;
    for (const SceneObject* p = o->parent_; p; p = p->parent_) ++d;
    return d;
  };
  std::stable_sort(owned_.begin(), owned_.end(),
                   [&](const std::unique_ptr<SceneObject>& a, const std::unique_ptr<SceneObject>& b) {
                     return depth(a.get()) < depth(b.get());
                   });
  while (!owned_.empty()) owned_.pop_back();
  while (!services_.empty()) services_.pop_back();
}

AssetLibrary& Scene::assets() const {
  assert(assets_ && "this scene was made without an asset library: pass Options::assets");
  return *assets_;
}

// A destroyed object's slot was vacated when it was destroyed.
Object* Scene::Resolve(SlotId id) const { return slots_.Get(id); }

SlotId Scene::Register(Object& o) {
  o.scene_ = this;
  o.serial_ = ++lastSerial_;
  o.id_ = slots_.Insert(&o);
  return o.id_;
}

void Scene::Release(SlotId id) { slots_.Remove(id); }

// Objects ----------------------------------------------------------------------------------

SceneObject& Scene::CreateObject(std::string name, SceneObject* parent) {
  assert((!parent || (&parent->scene() == this && !parent->destroyed())) &&
         "CreateObject: the parent must be a live object of this scene");
  void* slot = storage_.Allocate(objectPool_);
  std::unique_ptr<SceneObject> made;
  try {
    made.reset(::new (slot) SceneObject(std::move(name)));
  } catch (...) {
    storage_.Free(objectPool_, slot);
    throw;
  }
  made->scene_ = this;  // from here on, deleting it finds its slot's pool
  owned_.push_back(std::move(made));
  SceneObject& o = *owned_.back();
  Register(o);
  o.parent_ = parent;
  (parent ? parent->children_ : roots_).push_back(&o);
  o.RefreshActiveInHierarchy();
  if (!construction_.empty()) construction_.back().objects.push_back(&o);
  return o;
}

Component& Scene::AttachComponent(SceneObject& owner, const TypeInfo& type) {
  assert(type.create && "this component type is abstract or not a component");
  assert(&owner.scene() == this);
  // One pool per component type: a pass reads many components of a few types in list order.
  const ObjectStorage::PoolId pool = storage_.PoolFor(&type, type.size, type.alignment);
  void* slot = storage_.Allocate(pool);
  std::unique_ptr<Component> component;
  try {
    component.reset(type.create(slot));
  } catch (...) {
    storage_.Free(pool, slot);
    throw;
  }
  Component& c = *component;
  c.scene_ = this;  // from here on, deleting it finds its slot's pool
  c.pool_ = pool;
  c.owner_ = &owner;
  c.ownerActive_ = owner.activeInHierarchy();
  Register(c);
  owner.components_.push_back(std::move(component));
  components_.push_back(&c);
  for (TypeIndex& index : typeIndex_)
    if (c.type().IsA(*index.type)) index.components.push_back(&c);
  if (dormant_) {
    c.inConstruction_ = true;  // a template's component never wakes up
    return c;
  }
  pendingStart_.push_back(&c);
  if (type.hasFixedUpdate) fixedUpdaters_.push_back(&c);
  if (type.hasUpdate) updaters_.push_back(&c);
  if (type.hasLateUpdate) lateUpdaters_.push_back(&c);
  if (!construction_.empty()) {
    c.inConstruction_ = true;
    construction_.back().components.push_back(&c);
  } else if (owner.activeInHierarchy()) {
    ActivateComponents({&c});
  }
  return c;
}

void Scene::ActivateComponents(const std::vector<Component*>& list) {
  if (dormant_) return;
  // Every Created before any OnEnable, so OnEnable can rely on the whole tree being awake.
  for (Component* c : list) {
    if (c->destroyed() || c->inConstruction_ || c->created_ || !c->owner_->activeInHierarchy())
      continue;
    c->created_ = true;
    c->Created();
  }
  for (Component* c : list) {
    if (c->created_ && !c->enableCalled_ && c->isActiveAndEnabled()) {
      c->enableCalled_ = true;
      c->OnEnable();
    }
  }
}

void Scene::Deactivate(Component& c) {
  routines_.StopAll(c);
  if (c.enableCalled_) {
    c.enableCalled_ = false;
    c.OnDisable();
  }
}

void Scene::Teardown(Component& c) {
  Deactivate(c);
  if (c.created_) {
    c.created_ = false;  // OnDestroy once, even if its object goes later
    c.OnDestroy();
  }
}

void Scene::OnActiveChanged(SceneObject& root, bool wasActive) {
  if (dormant_ || tearingDown_) return;
  // The objects whose state flipped: the root and every descendant reached through
  // objects that are active themselves.
  std::vector<Component*> affected;
  std::function<void(SceneObject&, bool)> collect = [&](SceneObject& o, bool isRoot) {
    if (!isRoot && !o.activeSelf_) return;
    for (auto& c : o.components_)
      if (!c->destroyed() && !c->inConstruction_) affected.push_back(c.get());
    for (SceneObject* ch : o.children_) collect(*ch, false);
  };
  collect(root, true);
  if (!wasActive) {
    ActivateComponents(affected);
  } else {
    for (Component* c : affected) Deactivate(*c);
  }
}

void Scene::OnEnabledChanged(Component& c) {
  if (dormant_ || c.inConstruction_ || !c.created_) return;
  if (c.enabled_ && !c.enableCalled_ && c.isActiveAndEnabled()) {
    c.enableCalled_ = true;
    c.OnEnable();
  } else if (!c.enabled_ && c.enableCalled_) {
    c.enableCalled_ = false;
    c.OnDisable();
  }
}

void Scene::Destroy(Object* object) {
  if (!object || object->destroyed_ || tearingDown_ || object->scene_ != this) return;
  if (auto* o = dynamic_cast<SceneObject*>(object)) {
    DestroyTree(*o);
    return;
  }
  auto& c = static_cast<Component&>(*object);
  c.destroyed_ = true;
  c.RefreshRunsInPasses();
  slots_.Vacate(c.id_);
  destroyedComponents_.push_back(&c);
  Teardown(c);
}

void Scene::DestroyTree(SceneObject& root) {
  // Detach at once: a destroyed object is no longer anyone's child.
  std::erase(root.parent_ ? root.parent_->children_ : roots_, &root);
  // Mark the whole tree first so that every callback below already sees it as absent.
  std::vector<SceneObject*> tree;
  std::function<void(SceneObject&)> mark = [&](SceneObject& o) {
    o.destroyed_ = true;
    if (o.heldDirectly_) ++heldObjectsDestroyed_;
    slots_.Vacate(o.id_);
    tree.push_back(&o);
    destroyedObjects_.push_back(&o);
    for (auto& c : o.components_) {
      if (c->destroyed_) continue;  // destroyed on its own earlier this frame
      c->destroyed_ = true;
      c->RefreshRunsInPasses();
      slots_.Vacate(c->id_);
      destroyedComponents_.push_back(c.get());
    }
    for (SceneObject* ch : o.children_) mark(*ch);
  };
  mark(root);
  for (SceneObject* o : tree)
    for (auto& c : o->components_) Teardown(*c);
}

void Scene::FreeDestroyed() {
  if (destroyedComponents_.empty() && destroyedObjects_.empty()) return;
  std::vector<Component*> components = std::move(destroyedComponents_);
  std::vector<SceneObject*> objects = std::move(destroyedObjects_);
  destroyedComponents_.clear();
  destroyedObjects_.clear();
  // Creation order: the lists are kept in it, and slots are given back in it.
  auto bySerial = [](const Object* a, const Object* b) { return a->serial() < b->serial(); };
  std::sort(components.begin(), components.end(), bySerial);
  std::sort(objects.begin(), objects.end(), bySerial);

  // Drop from the pass lists while the memory is still there to be read.
  std::erase_if(pendingStart_, [](Component* c) { return c->destroyed_; });
  for (auto* pass : {&fixedUpdaters_, &updaters_, &lateUpdaters_}) TakeOutInSerialOrder(*pass, components);
  for (TypeIndex& index : typeIndex_) TakeOutInSerialOrder(index.components, components);
  TakeOutInSerialOrder(components_, components);
  for (Component* c : components) Release(c->id_);
  // Components destroyed on their own leave their live owners now.
  for (Component* c : components) {
    SceneObject& owner = *c->owner_;
    if (!owner.destroyed_)
      std::erase_if(owner.components_, [c](const std::unique_ptr<Component>& p) { return p.get() == c; });
  }
  std::vector<std::unique_ptr<SceneObject>> freed;
  TakeOutInSerialOrder(owned_, objects, &freed);
  for (SceneObject* o : objects) Release(o->id_);
}

// Cloning ----------------------------------------------------------------------------------

SceneObject& Scene::CloneTree(const SceneObject& original, SceneObject* parent,
                              const Vec3* position, const Quat* rotation) {
  BeginConstruction();
  std::map<std::pair<const Scene*, SlotId>, Object*> copies;
  std::vector<std::pair<Component*, Component*>> components;  // original, copy

  std::function<SceneObject&(const SceneObject&, SceneObject*)> copyTree =
      [&](const SceneObject& src, SceneObject* par) -> SceneObject& {
    SceneObject& dst = CreateObject(src.name_, par);
    dst.tag_ = src.tag_;
    dst.layer_ = src.layer_;
    dst.activeSelf_ = src.activeSelf_;
    dst.RefreshActiveInHierarchy();
    dst.transform_.SetLocalPosition(src.transform_.localPosition());
    dst.transform_.SetLocalRotation(src.transform_.localRotation());
    dst.transform_.SetLocalScale(src.transform_.localScale());
    copies[{src.scene_, src.id_}] = &dst;
    for (auto& c : src.components_) {
      if (c->destroyed_ || !c->type().create) continue;
      Component& nc = AttachComponent(dst, c->type());
      nc.enabled_ = c->enabled_;
      nc.RefreshRunsInPasses();
      copies[{c->scene_, c->id_}] = &nc;
      components.emplace_back(c.get(), &nc);
    }
    for (SceneObject* ch : src.children_) copyTree(*ch, &dst);
    return dst;
  };
  SceneObject& root = copyTree(original, parent);

  for (auto [src, dst] : components) {
    const TypeInfo& type = src->type();
    CopyFields(type, TypeInfo::OwnerOf(*dst), TypeInfo::OwnerOf(*src));
    for (const FieldInfo& f : type.fields) {
      ForEachRef(*f.type, f.In(TypeInfo::OwnerOf(*dst)), [&](RefBase& r) {
        if (!r.id.valid()) return;
        if (auto it = copies.find({r.scene, r.id}); it != copies.end()) {
          r.scene = this;
          r.id = it->second->id();
        } else if (r.scene != this) {
          r = RefBase{};  // points into a template's own scene: nothing to point at here
        }
      });
    }
  }
  if (position) root.transform_.SetPosition(*position);
  if (rotation) root.transform_.SetRotation(*rotation);
  EndConstruction();
  return root;
}

SceneObject& Scene::Clone(const SceneObject& original, SceneObject* parent) {
  return CloneTree(original, parent, nullptr, nullptr);
}

SceneObject& Scene::Clone(const SceneObject& original, Vec3 position, Quat rotation,
                          SceneObject* parent) {
  return CloneTree(original, parent, &position, &rotation);
}

SceneObject& Scene::Instantiate(const TemplateAsset& t, SceneObject* parent) {
  return Clone(t.root(), parent);
}

SceneObject& Scene::Instantiate(const TemplateAsset& t, Vec3 position, Quat rotation,
                                SceneObject* parent) {
  return Clone(t.root(), position, rotation, parent);
}

// Construction batches ---------------------------------------------------------------------

void Scene::BeginConstruction() { construction_.emplace_back(); }

void Scene::EndConstruction() {
  assert(!construction_.empty() && "EndConstruction without BeginConstruction");
  Batch batch = std::move(construction_.back());
  construction_.pop_back();
  if (!construction_.empty()) {
    // A nested batch (a template cloned while a file loads) wakes with the outer one, once
    // the outer tree is whole, and goes with it if the outer batch is aborted.
    Batch& outer = construction_.back();
    outer.objects.insert(outer.objects.end(), batch.objects.begin(), batch.objects.end());
    outer.components.insert(outer.components.end(), batch.components.begin(), batch.components.end());
    return;
  }
  if (dormant_) return;
  for (Component* c : batch.components) {
    c->inConstruction_ = false;
    c->RefreshRunsInPasses();
  }
  ActivateComponents(batch.components);
}

void Scene::AbortConstruction() {
  assert(!construction_.empty() && "AbortConstruction without BeginConstruction");
  Batch batch = std::move(construction_.back());
  construction_.pop_back();
  // Nothing of the batch ever woke up, so destroying it runs no callbacks.
  for (SceneObject* o : batch.objects)
    if (!o->destroyed_) Destroy(o);
}

// Lookups -------------------------------------------------------------------------------

SceneObject* Scene::Find(std::string_view name) const {
  for (auto& o : owned_)
    if (!o->destroyed_ && o->activeInHierarchy_ && o->name_ == name) return o.get();
  return nullptr;
}

SceneObject* Scene::FindWithTag(std::string_view tag) const {
  for (auto& o : owned_)
    if (!o->destroyed_ && o->activeInHierarchy_ && o->tag_ == tag) return o.get();
  return nullptr;
}

std::vector<SceneObject*> Scene::FindAllWithTag(std::string_view tag) const {
  std::vector<SceneObject*> out;
  for (auto& o : owned_)
    if (!o->destroyed_ && o->activeInHierarchy_ && o->tag_ == tag) out.push_back(o.get());
  return out;
}

std::vector<SceneObject*> Scene::objects() const {
  std::vector<SceneObject*> out;
  for (auto& o : owned_)
    if (!o->destroyed_) out.push_back(o.get());
  return out;
}

size_t Scene::objectCount() const {
  size_t n = 0;
  for (auto& o : owned_) n += o->destroyed_ ? 0 : 1;
  return n;
}

const std::vector<Component*>& Scene::IndexOf(const TypeInfo& type) const {
  for (const TypeIndex& index : typeIndex_)
    if (index.type == &type) return index.components;
  TypeIndex& index = typeIndex_.emplace_back(TypeIndex{&type, {}});
  for (Component* c : components_)
    if (!c->destroyed_ && c->type().IsA(type)) index.components.push_back(c);
  return index.components;
}

size_t Scene::componentCount() const {
  size_t n = 0;
  for (const Component* c : components_) n += c->destroyed_ ? 0 : 1;
  return n;
}

std::vector<const SceneService*> Scene::services() const {
  std::vector<const SceneService*> out;
  out.reserve(services_.size());
  for (auto& [type, service] : services_) out.push_back(service.get());
  return out;
}

// Services ------------------------------------------------------------------------------

SceneService* Scene::FindServiceByType(std::type_index t) const {
  // One type's name has one address within a binary, so comparing addresses finds it at the
  // cost of a pointer test per service; type_index's own == falls back to comparing the
  // strings of every service passed over, which made this lookup show in profiles. The string
  // test stays for a type whose information a shared library holds a second copy of.
  for (auto& [type, s] : services_)
    if (type.name() == t.name()) return s.get();
  for (auto& [type, s] : services_)
    if (type == t) return s.get();
  return nullptr;
}

void Scene::AddService(std::type_index t, std::unique_ptr<SceneService> s) {
  services_.emplace_back(t, std::move(s));
}

// The frame ---------------------------------------------------------------------------

template <class F>
void Scene::ForEachRunning(const std::vector<Component*>& pass, F&& visit) {
  // A component added during the pass (a spawn in Update) waits for the next one.
  const size_t n = pass.size();
  // The components lie apart in memory and a big scene's do not fit the cache: asking for the
  // one a few places ahead hides the wait for it behind the work on this one.
  constexpr size_t kFetchAhead = 4;
  for (size_t i = 0; i < n; ++i) {
    if (i + kFetchAhead < n) __builtin_prefetch(pass[i + kFetchAhead]);
    Component* c = pass[i];
    assert(c->runsInPasses_ == (c->started_ && c->isActiveAndEnabled()) &&
           "a change of a component's started, enabled or active state must call RefreshRunsInPasses");
    if (c->runsInPasses_) visit(*c);
  }
}

template <class... Args>
void Scene::ForEachService(void (SceneService::*call)(Args...), std::type_identity_t<Args>... args) {
  // By index, re-reading the size: a service made inside another's call takes part at once.
  for (size_t i = 0; i < services_.size(); ++i) {
    SceneService* s = services_[i].second.get();
    const std::optional<FramePhase> phase = timings_ ? s->timingPhase() : std::nullopt;
    if (!phase) {
      (s->*call)(args...);
      continue;
    }
    const auto begin = FrameTimings::Clock::now();
    (s->*call)(args...);
    timings_->Charge(*phase, std::chrono::duration<double, std::milli>(FrameTimings::Clock::now() - begin).count());
  }
}

void Scene::RunStarts() {
  // A component made during a Start waits for the next start point.
  const size_t n = pendingStart_.size();
  for (size_t i = 0; i < n; ++i) {
    Component* c = pendingStart_[i];
    if (!c) continue;
    if (c->destroyed_ || c->started_) {
      pendingStart_[i] = nullptr;
      continue;
    }
    if (c->created_ && c->isActiveAndEnabled()) {
      c->started_ = true;
      c->RefreshRunsInPasses();
      pendingStart_[i] = nullptr;
      c->Start();
    }
  }
  std::erase(pendingStart_, nullptr);
}

void Scene::RunFixedStep() {
  time_.inFixedStep_ = true;
  ForEachRunning(fixedUpdaters_, [](Component& c) { c.FixedUpdate(); });
  ForEachService(&SceneService::FixedStep, time_.fixedDeltaTime_);
  time_.inFixedStep_ = false;
}

void Scene::RunFrame(float unscaledDeltaTime) {
  assert(!dormant_ && "a dormant scene holds a template and does not run");
  assert(construction_.empty() && "RunFrame inside a construction batch");
  if (unscaledDeltaTime < 0) unscaledDeltaTime = 0;
  time_.unscaledDeltaTime_ = unscaledDeltaTime;
  time_.paused_ = time_.pauseRequested_;
  time_.deltaTime_ = time_.paused_ ? 0.0f : unscaledDeltaTime * time_.timeScale_;
  time_.time_ += time_.deltaTime_;
  time_.unscaledTime_ += unscaledDeltaTime;
  ++time_.frameCount_;

  if (timings_) timings_->BeginFrame();
  FrameLapTimer lap(timings_);
  ForEachService(&SceneService::FrameBegin);
  RunStarts();
  lap.Lap(FramePhase::Update);

  // Physics steps on game time; a tiny tolerance so that 0.02 s frames give one step each.
  const double step = time_.fixedDeltaTime_;
  time_.fixedAccumulator_ += time_.deltaTime_;
  int steps = 0;
  while (time_.fixedAccumulator_ + 1e-7 >= step && steps < time_.maxFixedSteps_) {
    RunFixedStep();
    time_.fixedAccumulator_ -= step;
    ++steps;
  }
  if (time_.fixedAccumulator_ >= step) time_.fixedAccumulator_ = std::fmod(time_.fixedAccumulator_, step);
  if (time_.fixedAccumulator_ < 0) time_.fixedAccumulator_ = 0;
  if (steps > 0) RunStarts();
  lap.Lap(FramePhase::Physics);

  ForEachRunning(updaters_, [](Component& c) { c.Update(); });
  routines_.ResumeDue();
  ForEachService(&SceneService::AfterUpdate);
  lap.Lap(FramePhase::Update);
  ForEachRunning(lateUpdaters_, [](Component& c) { c.LateUpdate(); });
  ForEachService(&SceneService::AfterLateUpdate);
  ForEachService(&SceneService::FrameEnd);
  FreeDestroyed();
  lap.Lap(FramePhase::LateUpdate);
}

void Scene::Quit() {
  const size_t n = components_.size();
  for (size_t i = 0; i < n; ++i) {
    Component* c = components_[i];
    if (c->created_ && !c->destroyed_ && c->owner_->activeInHierarchy()) c->OnApplicationQuit();
  }
  ForEachService(&SceneService::ApplicationQuit);
}

}  // namespace cb
