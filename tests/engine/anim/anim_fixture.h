#pragma once
// A rig (Rig with children Arm, Arm/Hand and Leg) in a scene whose asset library is a fresh
// folder the test writes its clips and controllers into, and a component that records the
// clip events it receives.
#include <filesystem>
#include <string>
#include <vector>

#include "engine/anim/animation_controller.h"
#include "engine/core/scene.h"

namespace cb::test {

struct EventRecord {
  long long frame;
  std::string operation;
  OpArg arg;
};

class EventLog : public Component {
  CB_COMPONENT(EventLog, Component)
 public:
  void Hit() { Add("Hit", {}); }
  void Step(int32_t n) { Add("Step", n); }
  void Amount(float x) { Add("Amount", x); }
  void SetLayerWeightOff(int32_t layer);
  std::vector<EventRecord> records;

 private:
  void Add(const char* op, OpArg arg) { records.push_back({scene().time().frameCount(), op, arg}); }
};

class AnimFixture {
 public:
  AnimFixture();
  ~AnimFixture();

  // Writes a file under the fixture's asset root.
  void Write(const std::string& path, const std::string& text);
  // A clip holding `path`'s position at `p` for its whole length.
  void WriteStillClip(const std::string& file, const std::string& path, Vec3 p, float length = 1,
                      bool loop = true);
  // Writes the controller text to "controller.json" and puts it on the rig.
  AnimationController& Controller(const std::string& json);
  void Run(int frames, float dt = 0.1f);
  Vec3 ArmPosition() const { return arm->transform().localPosition(); }

  std::filesystem::path root;
  AssetLibrary assets;
  Scene scene;
  SceneObject* rig;
  SceneObject* arm;
  SceneObject* hand;
  SceneObject* leg;
  EventLog* log;
};

}  // namespace cb::test
