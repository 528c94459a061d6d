#pragma once
// Inside the physics world: the Bullet objects behind colliders and bodies, and the state the
// world keeps between steps. Included by engine/physics .cpp files only (it pulls in Bullet).
#include <btBulletDynamicsCommon.h>

#include <array>
#include <cstddef>
#include <limits>
#include <map>
#include <memory>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "engine/core/scene.h"
#include "engine/physics/collider.h"
#include "engine/physics/internal/layer_index.h"
#include "engine/physics/physics_settings.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"

namespace cb {

struct BodyRecord;
class ContactReceiver;
struct ColliderRecord;

// What a transform chain looked like when last read: every object from one up to the root,
// by creation serial, with the write count of its transform. Compared link by link, so any
// write to the object or an ancestor, or a reparenting, shows, and nothing else does (a
// 32-bit write count would have to come round exactly between two reads).
//
// The sync reads every stamp at every step: the count and the first three links share one
// cache line (a body's chain in a level: itself, its holder, its section), the next four the
// line after; only a chain deeper than seven goes to the heap.
class alignas(64) TransformChainStamp {
 public:
  enum class Change { None, Moved, Reparented };
  TransformChainStamp() = default;
  TransformChainStamp(const TransformChainStamp& o) { *this = o; }
  TransformChainStamp& operator=(const TransformChainStamp& o);
  // How the chain differs from the stamp, which then holds the chain as it is now.
  // Reparented also when never read before.
  Change Update(const SceneObject& o);
  // The object's depth below its root as last read (the sync reads every body's chain before
  // each step, so after the sync it is the depth now).
  int Depth() const { return static_cast<int>(size_) - 1; }
  // Takes in a write to the object's own transform (its new write count) when nothing up
  // the chain has changed since the last reading.
  void TakeOwnWrite(uint32_t version) { near_[0].version = version; }

 private:
  struct Link {
    uint64_t serial = 0;
    uint32_t version = 0;
  };
  static constexpr size_t kNear = 7;
  Link& At(size_t i) { return i < kNear ? near_[i] : (*far_)[i - kNear]; }
  uint32_t size_ = 0;
  std::unique_ptr<std::vector<Link>> far_;  // holds size_ - kNear links when size_ is above kNear
  std::array<Link, kNear> near_{};
};
static_assert(sizeof(TransformChainStamp) == 128);

// What a Bullet collision object stands for: a body's compound of solid colliders, or one
// collider's own object (a trigger volume, or a static collider).
struct ObjectOwner {
  BodyRecord* body = nullptr;
  ColliderRecord* collider = nullptr;
  uint32_t group = 0;  // layer bits of the colliders it holds
  uint32_t mask = 0;   // layers those colliders' rows admit
};

struct ColliderRecord {
  // What the sync reads of every collider at every step comes first, in as few cache lines
  // as it fits: the pointers and flags, the chain, then the scale and shape it compares.
  Collider* collider = nullptr;
  const SceneObject* sceneObject = nullptr;  // the collider's, for the queries' live layer test
  PhysicsWorldImpl* world = nullptr;
  BodyRecord* body = nullptr;  // owner, or nullptr when static
  uint64_t serial = 0;  // order of first entry into the world; orders events and overlaps
  bool placed = false;         // has a shape and a place (child or own object) in the world
  bool ownerStale = false;     // a body joined up its chain: look for the nearest one again
  bool trigger = false;
  int layer = 0;
  // A child of its body's compound (solid, with a body) ...
  int childIndex = -1;
  int pairCount = 0;  // entries of PhysicsWorldImpl::pairs naming it
  // ... or an object of its own.
  std::unique_ptr<btCollisionObject> object;

  TransformChainStamp chain;  // of its object, as last read
  Vec3 lossyScale{1, 1, 1};
  ColliderShape shape;

  btTransform local = btTransform::getIdentity();  // in the body object's frame (a child)
  std::unique_ptr<btCollisionShape> btShape;
  std::vector<btScalar> meshVertices;  // baked at world scale, in the object's axes
  std::vector<int> meshIndices;
  std::unique_ptr<btTriangleIndexVertexArray> meshArray;
  ObjectOwner owner;

  bool isChild() const { return body != nullptr && !trigger && shape.kind != ShapeKind::Mesh; }
  btTransform WorldPose() const;
};

// Which gravity a body was last handed: Bullet's setter runs again only when it changes (the
// world's gravity changing sets every body's back to Unknown).
enum class GravityHanded : uint8_t { Unknown, Off, On };

// What the step's passes (sync, force application, write-back, contact collection) read of a
// body at every step, in one array for all bodies (PhysicsWorldImpl::bodyHot, in the bodies'
// order): a body's flags and pointers fill one cache line, its chain stamp the next.
struct alignas(64) BodyHot {
  BodyRecord* record = nullptr;
  RigidBody* body = nullptr;
  btRigidBody* rb = nullptr;
  float mass = 1;
  // The drags Bullet's damping was last worked out from; NaN until the first sync.
  float drag = std::numeric_limits<float>::quiet_NaN();
  float angularDrag = std::numeric_limits<float>::quiet_NaN();
  // The freeze flags (bits 0-5: position x y z, rotation x y z) last handed to Bullet.
  int8_t freezeBits = -1;
  bool kinematic = false;
  bool inWorld = false;
  bool spinSet = false;  // the game set an angular velocity since the last sync
  // Some object up the chain may carry a body (the write-back may move it): set when the
  // chain changes or a body joins above, cleared only when a new chain holds none.
  bool bodyAbove = true;
  // Forces gathered on the RigidBody wait in PhysicsWorldImpl::forced for the next step.
  bool forced = false;
  bool shapeDirty = true;  // rebuild the compound and the mass properties before the step
  GravityHanded gravity = GravityHanded::Unknown;
  // Bullet's body frame sits at the centre of mass: the volume-weighted centre of the solid
  // colliders, offset from the object's origin in the object's axes.
  btVector3 centerOfMass{0, 0, 0};
  TransformChainStamp chain;  // of its object, as last read or written

  // The shifts between the object's frame and Bullet's are bare offsets (the basis built
  // from Bullet's identity turn is the identity matrix, bit for bit).
  btTransform ObjectPose() const {
    return rb->getWorldTransform() * btTransform(btMatrix3x3::getIdentity(), -centerOfMass);
  }
  btTransform BulletPose(const btTransform& objectPose) const {
    return objectPose * btTransform(btMatrix3x3::getIdentity(), centerOfMass);
  }
};
static_assert(sizeof(BodyHot) == 192);

// A body's Bullet objects and what only rare passes read; what every step reads is in its
// BodyHot.
struct BodyRecord {
  RigidBody* body = nullptr;
  PhysicsWorldImpl* world = nullptr;
  size_t index = 0;  // in PhysicsWorldImpl::bodies and bodyHot
  std::unique_ptr<btRigidBody> rb;
  std::unique_ptr<btCompoundShape> compound;
  btEmptyShape empty;
  ObjectOwner owner;
  std::vector<ColliderRecord*> children;  // solid colliders in serial order = compound order
  bool filterDirty = false;  // re-enter the world so pairs are found again

  BodyHot& hot() const;
};

// Whether a contact between colliders of these bodies (nullptr: static) is reported: never
// within one body; a trigger volume needs a body on some side; solids need a body that moves
// by the simulation, since kinematic and static solids do not push each other.
inline bool MayReportContact(const BodyRecord* a, const BodyRecord* b, bool trigger) {
  if (a && a == b) return false;
  if (trigger) return a || b;
  return (a && !a->hot().kinematic) || (b && !b->hot().kinematic);
}

struct EffectiveSettings {
  Vec3 gravity{0, -9.81f, 0};
  std::array<uint32_t, 32> rows;
  LayerMask defaultQueryLayers = LayerMask::All();
  bool queriesHitTriggers = true;
  EffectiveSettings() { rows.fill(0xFFFFFFFFu); }
  bool operator==(const EffectiveSettings& o) const = default;
};

// A pair of colliders in contact, lower serial first.
struct PairKey {
  uint64_t lo = 0, hi = 0;
  bool trigger = false;
  auto operator<=>(const PairKey&) const = default;
};

struct PairState {
  ColliderRecord* lo = nullptr;
  ColliderRecord* hi = nullptr;
  bool entered = false;  // Enter was delivered
  // The last step the two were touching in (PhysicsWorldImpl::steps): stamped, so the pairs
  // need no pass of their own to be marked unseen before each step's contacts.
  uint64_t seenStep = 0;
  Vec3 point, normalTowardsLo;
};

enum class EventKind { TriggerEnter, TriggerStay, TriggerExit, CollisionEnter };

struct ContactEvent {
  EventKind kind;
  PairKey key;
  Collider* lo;
  Collider* hi;
  SceneObject* loBodyObject;  // the objects of the bodies, when they differ from the colliders'
  SceneObject* hiBodyObject;
  Vec3 point, normalTowardsLo;
  RigidBody* loBody;
  RigidBody* hiBody;
};

// Admits broadphase pairs by layer and by the contact rules, so Bullet never builds manifolds
// for pairs that could not report anything (static with static, kinematic with static solid).
struct PairFilter : btOverlapFilterCallback {
  PhysicsWorldImpl* impl = nullptr;
  bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override;
};

// trigger_overlaps.cpp: trigger pairs of a capsule or a sphere and a box are answered by our
// own exact overlap test (RoundShapeMeetsBox) in place of Bullet's general convex one; every
// other pair of those shapes is still Bullet's.
struct TriggerOverlapCreateFunc : btCollisionAlgorithmCreateFunc {
  btCollisionAlgorithmCreateFunc* bullets = nullptr;  // the configuration's own, for solid pairs
  size_t* tests = nullptr;
  btCollisionAlgorithm* CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& ci,
                                                 const btCollisionObjectWrapper* w0,
                                                 const btCollisionObjectWrapper* w1) override;
};

struct TriggerOverlapTests {
  std::array<TriggerOverlapCreateFunc, 4> funcs;  // capsule-box, box-capsule, sphere-box, box-sphere
  size_t tests = 0;  // pairs tested since the world began
  // Takes the dispatcher's places for those pairs; the configuration keeps its own algorithms
  // for the pairs that are not triggers.
  void Install(btCollisionDispatcher& dispatcher, btCollisionConfiguration& config);
};

// single_child_pairs.cpp: pairs where a compound holds one child (most bodies: a fighter's
// capsule, a coin's sphere) run that child pair directly, as Bullet's compound algorithms
// would run it, contact for contact; compounds of several children stay Bullet's.
struct SingleChildCreateFunc : btCollisionAlgorithmCreateFunc {
  btCollisionAlgorithmCreateFunc* bullets = nullptr;  // the configuration's own compound algorithm
  size_t* runs = nullptr;
  btCollisionAlgorithm* CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& ci,
                                                 const btCollisionObjectWrapper* w0,
                                                 const btCollisionObjectWrapper* w1) override;
};

struct SingleChildPairs {
  std::array<SingleChildCreateFunc, 3> funcs;  // in front of Bullet's compound-compound, compound, swapped
  size_t runs = 0;  // pair tests run since the world began
  // Takes the dispatcher's places for every shape pair with a compound on some side.
  void Install(btCollisionDispatcher& dispatcher, btCollisionConfiguration& config);
};

// Where a capsule or sphere and a box touch: a point on the box, the normal from the box outwards and
// the depth (at most zero).
struct TriggerTouch {
  btVector3 pointOnBox{0, 0, 0}, normalFromBox{0, 1, 0};
  btScalar depth = 0;
};

// Whether the shapes overlap, as Bullet holds them (the box's edges rounded by its margin);
// touch, when given, is filled in on overlap.
// round: a btCapsuleShape or a btSphereShape.
bool RoundShapeMeetsBox(const btConvexShape& round, const btTransform& roundPose, const btBoxShape& box,
                        const btTransform& boxPose, TriggerTouch* touch = nullptr);

// Bullet's dispatcher, with the number of the step whose pairs it dispatches (0 outside a
// step): the near callback reads the step's broadphase boxes.
struct StepDispatcher : btCollisionDispatcher {
  using btCollisionDispatcher::btCollisionDispatcher;
  uint64_t step = 0;
  size_t passedOver = 0;  // pairs left alone since the world began
};

struct PhysicsWorldImpl {
  explicit PhysicsWorldImpl(Scene& s);
  ~PhysicsWorldImpl();

  Scene& scene;
  btDefaultCollisionConfiguration config;
  StepDispatcher dispatcher{&config};
  TriggerOverlapTests triggerTests;
  SingleChildPairs singleChildPairs;
  uint64_t steps = 0;  // Bullet steps taken
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
  PairFilter filter;

  std::vector<std::unique_ptr<ColliderRecord>> colliders;
  ColliderLayerIndex collidersByLayer;
  std::vector<std::unique_ptr<BodyRecord>> bodies;
  std::vector<BodyHot> bodyHot;  // bodies[i]'s at i
  uint64_t nextSerial = 1;
  size_t bodyRebuilds = 0;  // compounds built since the world began: a storm of them shows
  EffectiveSettings settings;
  Ref<PhysicsSettings> settingsComponent;
  bool settingsLookup = true;  // a PhysicsSettings was enabled or disabled

  std::map<PairKey, PairState> pairs;
  std::vector<ContactEvent> pendingExits;  // pairs ended by a collider leaving
  std::vector<btCollisionObject*> queryScratch;  // a query's broadphase candidates, kept for reuse
  std::vector<std::pair<int, BodyHot*>> writeBackScratch;  // moved bodies by depth
  std::vector<std::pair<int, BodyHot*>> writeBackSorted;   // the write-back's second list
  std::vector<size_t> writeBackDepthStarts;
  std::vector<BodyRecord*> forced;  // bodies with forces gathered since the last step
  // Trigger volumes of dynamic bodies, in the colliders' order: they follow their bodies
  // after every step. Listed again when one is placed or unplaced or a body turns kinematic.
  std::vector<ColliderRecord*> riders;
  bool ridersStale = true;
  bool IsRider(const ColliderRecord& c) const { return c.object && c.body && !c.body->hot().kinematic; }
  // Takes the body out of both lists; the bodies after it move up one place.
  void DropBody(BodyRecord& b);

  // world_sync.cpp
  void ReadSettings();
  // stepFollows: a step comes next, which refreshes the box of every awake object itself, so
  // the sync leaves those boxes to it (Bullet's box update is the dearer half of a move).
  void Sync(bool stepFollows);

  void SyncBody(BodyHot& b, bool stepFollows = false);
  void SyncCollider(ColliderRecord& c, bool stepFollows = false);
  // Hands Bullet the body's gravity unless it holds that already.
  void SetGravity(BodyHot& b, bool useGravity);
  void Place(ColliderRecord& c);
  void Unplace(ColliderRecord& c);
  void RebuildBody(BodyRecord& b);
  void EnterWorld(BodyRecord& b);
  void LeaveWorld(BodyRecord& b);
  void EnterWorld(ColliderRecord& c);
  void LeaveWorld(ColliderRecord& c);
  void ApplyForces(float dt);
  void ApplyForces(BodyHot& b, float dt);
  void Force(BodyRecord& b);  // the body has forces waiting for the next step
  void Unforce(BodyRecord& b);
  void FollowBodies();  // moves the riders to their bodies' new poses
  // Wakes the bodies whose boxes touch this object's: they may have been resting on it.
  void WakeAround(const btCollisionObject& o);
  void WriteBack();
  BodyRecord* FindOwner(const Collider& c) const;
  static bool HasBodyAbove(const SceneObject& o);
  bool AdmitsLayers(int a, int b) const {
    return (settings.rows[a] >> b & 1u) && (settings.rows[b] >> a & 1u);
  }
  bool MayMeet(const ObjectOwner& a, const ObjectOwner& b) const;

  // contacts.cpp
  void CollectContacts();
  void Dispatch(std::vector<ContactEvent>& events);
  void EndPairsOf(ColliderRecord& c, bool reportExits);
  void FlushExits();
  // A collider's memory is going: exits still waiting that name it are dropped.
  void ForgetPending(const Collider& c);
  void Deliver(const ContactEvent& e);
  // The component's ContactReceiver part, or nullptr when its type has none. The cast across
  // is made once per type, which keeps where that part sits from the Component part (the
  // same in every object of one type): it costs more than a look through the few types a
  // scene holds.
  ContactReceiver* ReceiverOf(Component& c);
  static constexpr std::ptrdiff_t kNoReceiver = std::numeric_limits<std::ptrdiff_t>::min();
  std::unordered_map<const std::type_info*, std::ptrdiff_t> receiverOffsets;

  ColliderRecord* Record(const btCollisionObject* o, int childIndex) const;
};

inline BodyHot& BodyRecord::hot() const { return world->bodyHot[index]; }

// idle_pairs.cpp: the world's near callback. Passes over a compound pair that Bullet's visit
// would leave as it is, and hands every other pair to Bullet's own callback.
void PassOverIdlePairs(btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info);

// shapes.cpp
void BuildShape(ColliderRecord& c);
float ShapeVolume(const ColliderShape& s);
bool SphereTouches(const ColliderRecord& c, const btVector3& center, btScalar radius);

inline btVector3 ToBt(Vec3 v) { return {v.x, v.y, v.z}; }
inline Vec3 FromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline btQuaternion ToBt(Quat q) { return {q.x, q.y, q.z, q.w}; }
inline Quat FromBt(const btQuaternion& q) { return {q.x(), q.y(), q.z(), q.w()}; }

}  // namespace cb
