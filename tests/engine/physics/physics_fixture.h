#pragma once
// Small physics scenes built in code: one scene at a 0.02 s step, helpers that make the
// game's shapes (fighter capsules, bullets, coins, walls) and a receiver that logs contacts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/scene.h"
#include "engine/physics/contact_receiver.h"
#include "engine/physics/physics_settings.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/primitive_colliders.h"
#include "engine/physics/rigid_body.h"

namespace cb::test {

// Writes "<self>:<Event>:<other>" for every contact it hears.
class ContactLog : public Component, public ContactReceiver {
  CB_COMPONENT(ContactLog, Component)
 public:
  std::vector<std::string>* log = nullptr;
  std::vector<Collision> collisions;
  std::function<void(const std::string& event, Collider& other)> onEvent;

  void OnTriggerEnter(Collider& o) override { Write("Enter", o); }
  void OnTriggerStay(Collider& o) override { Write("Stay", o); }
  void OnTriggerExit(Collider& o) override { Write("Exit", o); }
  void OnCollisionEnter(const Collision& c) override {
    collisions.push_back(c);
    Write("Collision", *c.collider);
  }

 private:
  void Write(const std::string& what, Collider& other) {
    if (log) log->push_back(sceneObject().name() + ":" + what + ":" + other.sceneObject().name());
    if (onEvent) onEvent(what, other);
  }
};
inline void ContactLog::Describe(TypeBuilder<ContactLog>&) {}

enum class BodyKind { None, Kinematic, Dynamic };

class PhysicsTest : public ::testing::Test {
 protected:
  static constexpr float kStep = 0.02f;
  Scene scene;
  std::vector<std::string> log;

  PhysicsTest() { scene.time().SetFixedDeltaTime(kStep); }

  PhysicsWorld& world() { return scene.Service<PhysicsWorld>(); }
  void Steps(int n) {
    for (int i = 0; i < n; ++i) scene.RunFrame(kStep);
  }

  SceneObject& Object(const std::string& name, Vec3 at, int layer = 0) {
    SceneObject& o = scene.CreateObject(name);
    o.transform().SetPosition(at);
    o.SetLayer(layer);
    return o;
  }
  RigidBody& Body(SceneObject& o, BodyKind kind, bool gravity = false) {
    auto& rb = o.AddComponent<RigidBody>();
    rb.isKinematic = kind == BodyKind::Kinematic;
    rb.useGravity = gravity;
    return rb;
  }
  ContactLog& Listen(SceneObject& o) {
    auto& l = o.AddComponent<ContactLog>();
    l.log = &log;
    return l;
  }
  SphereCollider& Sphere(SceneObject& o, float radius, bool trigger = false) {
    auto& c = o.AddComponent<SphereCollider>();
    c.radius = radius;
    c.isTrigger = trigger;
    return c;
  }
  BoxCollider& Box(SceneObject& o, Vec3 size, bool trigger = false) {
    auto& c = o.AddComponent<BoxCollider>();
    c.size = size;
    c.isTrigger = trigger;
    return c;
  }
  // A standing fighter: a dynamic body (no gravity) with a solid capsule, feet at its origin.
  SceneObject& Fighter(const std::string& name, Vec3 at, int layer = 0) {
    SceneObject& o = Object(name, at, layer);
    RigidBody& rb = Body(o, BodyKind::Dynamic);
    rb.freezeRotationX = rb.freezeRotationY = rb.freezeRotationZ = true;
    auto& c = o.AddComponent<CapsuleCollider>();
    c.center = {0, 1, 0};
    Listen(o);
    return o;
  }
  // A plain bullet: a kinematic body carrying a small trigger sphere, moved by its transform.
  SceneObject& Bullet(const std::string& name, Vec3 at) {
    SceneObject& o = Object(name, at);
    Body(o, BodyKind::Kinematic);
    Sphere(o, 0.1f, true);
    Listen(o);
    return o;
  }
  SceneObject& Ground(float top = 0, int layer = 0) {
    SceneObject& g = Object("Ground", {0, top - 0.5f, 0}, layer);
    Box(g, {40, 1, 40});
    return g;
  }
  PhysicsSettings& Settings() {
    if (auto* s = scene.FindComponent<PhysicsSettings>()) return *s;
    return scene.CreateObject("PhysicsSettings").AddComponent<PhysicsSettings>();
  }
  // One of the world's counts (PhysicsWorld::ReportCounts), by its name.
  size_t WorldCount(const std::string& name) {
    std::vector<std::pair<std::string, size_t>> counts;
    world().ReportCounts(counts);
    for (const auto& [counted, n] : counts)
      if (counted == name) return n;
    ADD_FAILURE() << "the world reports no count named " << name;
    return 0;
  }
  std::vector<std::string> TakeLog() {
    auto out = log;
    log.clear();
    return out;
  }
};

using Lines = std::vector<std::string>;

}  // namespace cb::test
