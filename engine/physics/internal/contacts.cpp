// Contact pairs from Bullet's manifolds after a step, and their delivery to receivers.
#include <algorithm>
#include <array>
#include <typeinfo>

#include "engine/physics/contact_receiver.h"
#include "engine/physics/internal/world.h"

namespace cb {
namespace {

// Solid shapes count as touching a little before they meet, so a body resting on the ground
// (which hovers within Bullet's contact slop) does not begin again and again.
constexpr btScalar kSolidTouch = 0.005f;

// One contact point between two colliders, with `lo` the one of lower serial. A pair can have
// several of these until CollectContacts reduces them to one.
struct Touch {
  PairKey key;
  ColliderRecord* lo;
  ColliderRecord* hi;
  Vec3 point, normalTowardsLo;
  btScalar distance;
};

// Copies what delivery needs out of the pair, because the entry in `pairs` is often erased before
// the event goes out.
ContactEvent MakeEvent(EventKind kind, const PairKey& key, const PairState& s) {
  RigidBody* loBody = s.lo->body ? s.lo->body->body : nullptr;
  RigidBody* hiBody = s.hi->body ? s.hi->body->body : nullptr;
  return {kind,
          key,
          s.lo->collider,
          s.hi->collider,
          loBody ? &loBody->sceneObject() : nullptr,
          hiBody ? &hiBody->sceneObject() : nullptr,
          s.point,
          s.normalTowardsLo,
          loBody,
          hiBody};
}

}  // namespace

// A collision object belongs either to a single collider or to a body with several; for a body,
// the child index from the contact point picks the collider. An index outside the list gives null,
// and the caller skips that point.
ColliderRecord* PhysicsWorldImpl::Record(const btCollisionObject* o, int childIndex) const {
  auto* owner = static_cast<ObjectOwner*>(o->getUserPointer());
  if (!owner) return nullptr;
  if (owner->collider) return owner->collider;
  if (!owner->body || childIndex < 0 || childIndex >= static_cast<int>(owner->body->children.size()))
    return nullptr;
  return owner->body->children[static_cast<size_t>(childIndex)];
}

// Gathers this step's touches, merges them into `pairs`, then compares step stamps to tell which
// pairs began, lasted or ended. Events are only collected on the way and dispatched at the end,
// since handlers may end pairs and that would break the loop over the map.
void PhysicsWorldImpl::CollectContacts() {
  std::vector<Touch> touches;
  const int n = dispatcher.getNumManifolds();
  for (int i = 0; i < n; ++i) {
    btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
    for (int j = 0; j < m->getNumContacts(); ++j) {
      const btManifoldPoint& pt = m->getContactPoint(j);
      ColliderRecord* a = Record(m->getBody0(), pt.m_index0);
      ColliderRecord* b = Record(m->getBody1(), pt.m_index1);
      if (!a || !b || a == b) continue;
      bool trigger = a->trigger || b->trigger;
      // Distance is negative when shapes overlap. A gap of 0.003 counts as touching for two solids
      // but not for a trigger, which needs a distance of 0 or less.
      if (pt.getDistance() > (trigger ? 0 : kSolidTouch)) continue;
      if (!AdmitsLayers(a->layer, b->layer)) continue;
      if (!MayReportContact(a->body, b->body, trigger)) continue;
      // Bullet's normal on B points from B towards A.
      Vec3 normal = FromBt(pt.m_normalWorldOnB);
      Vec3 point = FromBt((pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * 0.5f);
      // The lower serial always leads, so a pair has one key whichever way Bullet reports it. With
      // serials a = 7 and b = 3, b becomes `lo` and the normal, which pointed towards a, is
      // negated to point towards b.
      if (a->serial < b->serial)
        touches.push_back({{a->serial, b->serial, trigger}, a, b, point, normal, pt.getDistance()});
      else
        touches.push_back({{b->serial, a->serial, trigger}, b, a, point, -normal, pt.getDistance()});
    }
  }
  // One entry per pair, the deepest point standing for it.
  std::sort(touches.begin(), touches.end(), [](const Touch& x, const Touch& y) {
    // The smallest distance comes first within a key, and std::unique keeps the first: -0.02 wins
    // over 0.001.
    return x.key != y.key ? x.key < y.key : x.distance < y.distance;
  });
  touches.erase(std::unique(touches.begin(), touches.end(),
                            [](const Touch& x, const Touch& y) { return x.key == y.key; }),
                touches.end());

  std::vector<ContactEvent> events;
  std::vector<PairKey> fresh;
  for (const Touch& t : touches) {
    // A known pair keeps its state, above all `entered`; the lines below refresh only the records,
    // the stamp and the contact geometry.
    auto [it, inserted] = pairs.try_emplace(t.key);
    PairState& s = it->second;
    s.lo = t.lo;
    s.hi = t.hi;
    s.seenStep = steps;
    s.point = t.point;
    s.normalTowardsLo = t.normalTowardsLo;
    if (inserted) {
      // Touches are sorted by key, so `fresh` is sorted too, as the binary search below requires.
      fresh.push_back(t.key);
      ++t.lo->pairCount;
      ++t.hi->pairCount;
    }
  }
  for (auto it = pairs.begin(); it != pairs.end();) {
    const PairKey& key = it->first;
    PairState& s = it->second;
    // Not stamped in this step, so the pair has ended. Solid pairs end silently; a trigger pair
    // reports an exit only if its enter was sent.
    if (s.seenStep != steps) {
      if (key.trigger && s.entered) events.push_back(MakeEvent(EventKind::TriggerExit, key, s));
      // These counts must match the entries in `pairs`, because EndPairsOf stops searching when a
      // collider's count reaches zero.
      --s.lo->pairCount;
      --s.hi->pairCount;
      it = pairs.erase(it);
      continue;
    }
    bool isFresh = std::binary_search(fresh.begin(), fresh.end(), key);
    // A trigger pair that is not new but whose enter was never sent still gets an enter before any
    // stay.
    if (key.trigger)
      events.push_back(MakeEvent(isFresh || !s.entered ? EventKind::TriggerEnter : EventKind::TriggerStay,
                                 key, s));
    else if (isFresh)
      events.push_back(MakeEvent(EventKind::CollisionEnter, key, s));
    ++it;
  }
  Dispatch(events);
}

void PhysicsWorldImpl::Dispatch(std::vector<ContactEvent>& events) {
  for (const ContactEvent& e : events) {
    // Exits skip the lookup because CollectContacts has already erased their pairs.
    if (e.kind != EventKind::TriggerExit) {
      // A collider that left the world since the step takes its pairs with it.
      auto it = pairs.find(e.key);
      if (it == pairs.end()) continue;
      // Set before delivery, so that if a handler of this very event ends the pair, EndPairsOf
      // still queues the matching exit.
      if (e.kind == EventKind::TriggerEnter) it->second.entered = true;
    }
    Deliver(e);
    // Exits caused by the handlers just called go out before the next event.
    FlushExits();
  }
}

// Each removed pair lowers the count of `c`, so the search ends with its last pair and costs
// nothing for a collider without pairs.
void PhysicsWorldImpl::EndPairsOf(ColliderRecord& c, bool reportExits) {
  for (auto it = pairs.begin(); c.pairCount > 0 && it != pairs.end();) {
    if (it->first.lo != c.serial && it->first.hi != c.serial) {
      ++it;
      continue;
    }
    // The event is built before the erase below destroys the state it reads.
    if (reportExits && it->first.trigger && it->second.entered)
      pendingExits.push_back(MakeEvent(EventKind::TriggerExit, it->first, it->second));
    --it->second.lo->pairCount;
    --it->second.hi->pairCount;
    it = pairs.erase(it);
  }
}

// Handlers may queue further exits while a batch goes out. The swap keeps them out of the vector
// being walked, and the loop runs until none are left.
void PhysicsWorldImpl::FlushExits() {
  while (!pendingExits.empty()) {
    std::vector<ContactEvent> batch;
    batch.swap(pendingExits);
    for (const ContactEvent& e : batch) Deliver(e);
  }
}

void PhysicsWorldImpl::ForgetPending(const Collider& c) {
  std::erase_if(pendingExits, [&c](const ContactEvent& e) { return e.lo == &c || e.hi == &c; });
}

// Remembers, per dynamic type, how far the ContactReceiver part lies from the Component part, so
// dynamic_cast runs only on first sight of a type. If the first object gives 48, later ones just
// add 48 to their address; types without a receiver are remembered as kNoReceiver.
ContactReceiver* PhysicsWorldImpl::ReceiverOf(Component& c) {
  auto [it, fresh] = receiverOffsets.try_emplace(&typeid(c), kNoReceiver);
  if (fresh)
    if (auto* receiver = dynamic_cast<ContactReceiver*>(&c))
      it->second = reinterpret_cast<char*>(receiver) - reinterpret_cast<char*>(&c);
  if (it->second == kNoReceiver) return nullptr;
  return reinterpret_cast<ContactReceiver*>(reinterpret_cast<char*>(&c) + it->second);
}

void PhysicsWorldImpl::Deliver(const ContactEvent& e) {
  struct Target {
    Component* component;
    ContactReceiver* receiver;
  };
  // The receivers of one side: most objects hold one or two, so they live on the stack.
  struct Targets {
    std::array<Target, 8> near{};
    size_t count = 0;
    std::vector<Target> far;
    void Add(Target t) {
      // `count` covers both stores: with 10 receivers, indexes 0 to 7 are in `near`, and 8 and 9
      // are far[0] and far[1].
      if (count < near.size()) near[count] = t;
      else far.push_back(t);
      ++count;
    }
    const Target& operator[](size_t i) const { return i < near.size() ? near[i] : far[i - near.size()]; }
  };
  auto receiversOf = [this](Collider& self, SceneObject* bodyObject, Targets& out) {
    auto scan = [this, &out](SceneObject& o) {
      for (auto& c : o.components())
        if (ContactReceiver* receiver = ReceiverOf(*c); receiver && c->isActiveAndEnabled())
          out.Add({c.get(), receiver});
    };
    scan(self.sceneObject());
    // Without the second test, receivers on an object holding both collider and body would be
    // called twice.
    if (bodyObject && bodyObject != &self.sceneObject()) scan(*bodyObject);
  };
  auto deliverTo = [&](Collider& self, SceneObject* selfBodyObject, Collider& other,
                       RigidBody* otherBody, Vec3 normal) {
    // The list is taken first: handlers may add or remove components.
    Targets targets;
    receiversOf(self, selfBodyObject, targets);
    for (size_t i = 0; i < targets.count; ++i) {
      const Target& t = targets[i];
      // Asked again because an earlier handler in this loop may have switched the component off.
      if (!t.component->isActiveAndEnabled()) continue;
      switch (e.kind) {
        case EventKind::TriggerEnter: t.receiver->OnTriggerEnter(other); break;
        case EventKind::TriggerStay: t.receiver->OnTriggerStay(other); break;
        case EventKind::TriggerExit: t.receiver->OnTriggerExit(other); break;
        case EventKind::CollisionEnter:
          t.receiver->OnCollisionEnter(Collision{&other, otherBody, e.point, normal});
          break;
      }
    }
  };
  // The lower serial's side hears first. Each side is passed the other's collider and a normal
  // pointing towards itself, hence the sign change in the second call.
  deliverTo(*e.lo, e.loBodyObject, *e.hi, e.hiBody, e.normalTowardsLo);
  deliverTo(*e.hi, e.hiBodyObject, *e.lo, e.loBody, -e.normalTowardsLo);
}

}  // namespace cb
