#pragma once
// A component that writes every callback it receives into a shared log, for order tests.
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/scene.h"

namespace cb::test {

struct Log {
  std::vector<std::string> lines;
  void Add(std::string s) { lines.push_back(std::move(s)); }
  void Clear() { lines.clear(); }
};

class Recorder : public Component {
  CB_COMPONENT(Recorder, Component)
 public:
  std::string label = "r";
  Log* log = nullptr;

  void Created() override { Write("created"); }
  void OnEnable() override { Write("enable"); }
  void Start() override { Write("start"); }
  void FixedUpdate() override { Write("fixed"); }
  void Update() override { Write("update"); }
  void LateUpdate() override { Write("late"); }
  void OnDisable() override { Write("disable"); }
  void OnDestroy() override { Write("destroy"); }
  void OnApplicationQuit() override { Write("quit"); }

 private:
  void Write(const char* what) {
    if (log) log->Add(label + ":" + what);
  }
};

inline void Recorder::Describe(TypeBuilder<Recorder>& t) { t.Field("label", &Recorder::label); }

// Attaches a recorder; with `log` set before the object is active so Created is seen.
inline Recorder& AddRecorder(SceneObject& o, Log& log, std::string label) {
  bool wasActive = o.activeSelf();
  o.SetActive(false);
  auto& r = o.AddComponent<Recorder>();
  r.log = &log;
  r.label = std::move(label);
  o.SetActive(wasActive);
  return r;
}

}  // namespace cb::test
