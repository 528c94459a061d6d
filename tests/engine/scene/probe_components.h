#pragma once
// Small component types for scene-file tests and the loader fuzzer: between them they hold a
// field of every kind reflection knows, and operations of every argument kind.
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/scene.h"
#include "engine/core/template_asset.h"

namespace cb::test {

// Every callback a probe receives, in order, kept by the scene it lives in.
class CallLog : public SceneService {
 public:
  using SceneService::SceneService;
  std::vector<std::string> lines;
};

enum class ProbeKind { Melee, Ranged, Boss };
const EnumInfo& EnumInfoOf(ProbeKind);

struct ProbeWave {
  CB_RECORD(ProbeWave)
  int32_t count = 0;
  ProbeKind kind = ProbeKind::Melee;
  std::vector<float> delays;
  Ref<SceneObject> spawnPoint;
};

// The target of bindings and component references.
class ProbeTarget : public Component {
  CB_COMPONENT(ProbeTarget, Component)
 public:
  int32_t level = 0;
  std::vector<std::string> heard;  // operations called, with their argument

  void Push() { heard.push_back("Push"); }
  void SetLevel(int32_t v) { heard.push_back("SetLevel " + std::to_string(v)); }
  void SetSpeed(float v) { heard.push_back("SetSpeed " + std::to_string(v)); }
  void Toggle(bool v) { heard.push_back(v ? "Toggle on" : "Toggle off"); }
  void Say(const std::string& s) { heard.push_back("Say " + s); }
};

// A ProbeTarget by inheritance: a Ref<ProbeTarget> field may point at one.
class ProbeBoss : public ProbeTarget {
  CB_COMPONENT(ProbeBoss, ProbeTarget)
 public:
  float rage = 1;
};

class Probe : public Component {
  CB_COMPONENT(Probe, Component)
 public:
  bool flag = false;
  int32_t count = 7;
  float speed = 1.5f;
  std::string label = "probe";
  Vec2 size{1, 2};
  Vec3 offset;
  Quat turn;
  Color tint;
  LayerMask mask;
  ProbeKind kind = ProbeKind::Melee;
  Ref<SceneObject> other;
  Ref<ProbeTarget> target;
  AssetRef<TemplateAsset> spawn;
  OperationBinding onClick;
  ProbeWave wave;
  std::vector<ProbeWave> waves;
  std::vector<Ref<SceneObject>> friends;
  std::vector<int32_t> numbers;
  std::vector<std::string> names;
  std::vector<std::vector<float>> grid;

  // What the fields held when Created ran, to prove loading finished first.
  std::string seenAtCreated;

  void Created() override;
  void OnEnable() override { Log("enable"); }
  void Start() override { Log("start"); }
  void Update() override { Log("update"); }
  void OnDisable() override { Log("disable"); }
  void OnDestroy() override { Log("destroy"); }

 private:
  void Log(const std::string& what);
};

// Every probe type, as a scene file may name them.
void RegisterProbeTypes(TypeRegistry& registry);

}  // namespace cb::test
