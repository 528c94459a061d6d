// The physics load of a busy level: 300 capsule fighters each with a trigger volume, 1,000
// small bullets (kinematic triggers moved by their transforms) flying through them, and 500
// coins resting on the ground, each with its magnet volume. Measures one physics step (with
// the frame around it and every contact event delivered), then ray casts and sphere overlaps
// against the same scene.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/core/scene.h"
#include "engine/physics/contact_receiver.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/primitive_colliders.h"
#include "engine/physics/rigid_body.h"

namespace cb {
namespace {

class HitCounter : public Component, public ContactReceiver {
  CB_COMPONENT(HitCounter, Component)
 public:
  int events = 0;
  void OnTriggerEnter(Collider&) override { ++events; }
  void OnTriggerStay(Collider&) override { ++events; }
  void OnTriggerExit(Collider&) override { ++events; }
  void OnCollisionEnter(const Collision&) override { ++events; }
};
void HitCounter::Describe(TypeBuilder<HitCounter>&) {}

constexpr float kStep = 0.02f;
constexpr float kArena = 60;  // fighters stand in [-30, 30] on x and z

struct Level {
  std::unique_ptr<Scene> scene = std::make_unique<Scene>();
  std::vector<SceneObject*> bullets;
  std::vector<Vec3> bulletVelocity;

  Level() {
    Scene& s = *scene;
    s.time().SetFixedDeltaTime(kStep);
    SceneObject& ground = s.CreateObject("Ground");
    ground.transform().SetPosition({0, -0.5f, 0});
    ground.AddComponent<BoxCollider>().size = {200, 1, 200};
    for (int i = 0; i < 300; ++i) {
      SceneObject& f = s.CreateObject("Enemy");
      f.transform().SetPosition({-28.5f + (i % 20) * 3.0f, 0, -21 + (i / 20) * 3.0f});
      auto& rb = f.AddComponent<RigidBody>();
      rb.freezeRotationX = rb.freezeRotationY = rb.freezeRotationZ = true;
      f.AddComponent<CapsuleCollider>().center = {0, 1, 0};
      f.AddComponent<HitCounter>();
      SceneObject& vision = s.CreateObject("Vision", &f);
      auto& v = vision.AddComponent<SphereCollider>();
      v.center = {0, 1, 0};
      v.radius = 1.2f;
      v.isTrigger = true;
    }
    for (int i = 0; i < 500; ++i) {
      SceneObject& c = s.CreateObject("Coin");
      c.SetTag("Coin");
      c.transform().SetPosition({-30 + (i % 25) * 2.5f, 0.2f, 30 + (i / 25) * 2.5f});
      c.AddComponent<RigidBody>().mass = 0.1f;
      c.AddComponent<SphereCollider>().radius = 0.2f;
      c.AddComponent<HitCounter>();
      SceneObject& magnet = s.CreateObject("Magnet", &c);
      auto& m = magnet.AddComponent<SphereCollider>();
      m.radius = 1;
      m.isTrigger = true;
    }
    for (int i = 0; i < 1000; ++i) {
      SceneObject& b = s.CreateObject("Player");
      float x = s.random().Range(-kArena / 2, kArena / 2), z = s.random().Range(-kArena / 2, kArena / 2);
      b.transform().SetPosition({x, 1, z});
      b.AddComponent<RigidBody>().isKinematic = true;
      auto& sphere = b.AddComponent<SphereCollider>();
      sphere.radius = 0.1f;
      sphere.isTrigger = true;
      b.AddComponent<HitCounter>();
      bullets.push_back(&b);
      float angle = s.random().Range(0.0f, 6.2831853f);
      bulletVelocity.push_back(Vec3{std::sin(angle), 0, std::cos(angle)} * 20.0f);
    }
    for (int i = 0; i < 150; ++i) Frame();  // coins settle and fall asleep
  }

  void Frame() {
    for (size_t i = 0; i < bullets.size(); ++i) {
      Transform& t = bullets[i]->transform();
      Vec3 p = t.position() + bulletVelocity[i] * kStep;
      // Bullets leaving the arena come back from the other side, so the load stays even.
      if (p.x > kArena / 2) p.x -= kArena;
      if (p.x < -kArena / 2) p.x += kArena;
      if (p.z > kArena / 2) p.z -= kArena;
      if (p.z < -kArena / 2) p.z += kArena;
      t.SetPosition(p);
    }
    scene->RunFrame(kStep);
  }
};

void BM_PhysicsStep(benchmark::State& state) {
  Level level;
  auto counters = level.scene->FindComponents<HitCounter>();
  for (HitCounter* c : counters) c->events = 0;
  for (auto _ : state) level.Frame();
  state.counters["bodies"] = 1800;
  int events = 0;
  for (HitCounter* c : counters) events += c->events;
  // Contact callbacks delivered per step (each side of a pair counts once).
  state.counters["events/step"] = static_cast<double>(events) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_PhysicsStep)->Unit(benchmark::kMillisecond);

void BM_Raycasts(benchmark::State& state) {
  Level level;
  PhysicsWorld& world = level.scene->Service<PhysicsWorld>();
  Random& rng = level.scene->random();
  std::vector<std::pair<Vec3, Vec3>> rays;
  for (int i = 0; i < 10000; ++i) {
    float a = rng.Range(0.0f, 6.2831853f);
    rays.push_back({{rng.Range(-30.0f, 30.0f), 1.7f, rng.Range(-30.0f, 30.0f)}, {std::sin(a), -0.05f, std::cos(a)}});
  }
  int hits = 0;
  for (auto _ : state)
    for (auto& [origin, dir] : rays) hits += world.Raycast(origin, dir, 15, LayerMask::All()).has_value();
  benchmark::DoNotOptimize(hits);
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(rays.size()));
}
BENCHMARK(BM_Raycasts)->Unit(benchmark::kMillisecond);

void BM_OverlapSpheres(benchmark::State& state) {
  Level level;
  PhysicsWorld& world = level.scene->Service<PhysicsWorld>();
  Random& rng = level.scene->random();
  std::vector<Vec3> centers;
  for (int i = 0; i < 1000; ++i) centers.push_back({rng.Range(-30.0f, 30.0f), 1.7f, rng.Range(-30.0f, 30.0f)});
  size_t found = 0;
  for (auto _ : state)
    for (Vec3 c : centers) found += world.OverlapSphere(c, 8).size();  // a fighter's vision radius
  state.counters["found/query"] = static_cast<double>(found) / static_cast<double>(state.iterations() * centers.size());
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(centers.size()));
}
BENCHMARK(BM_OverlapSpheres)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace cb
