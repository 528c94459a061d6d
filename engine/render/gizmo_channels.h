#pragma once
// Debug drawing that a developer switches on by subject: "colliders and trigger volumes",
// "fields of view", ... Each channel is a named function that draws its subject into the
// frame's debug lines; the renderer calls the channels that are on, once a rendered frame.
// A scene without this service draws none (the developer overlay makes it).
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/service.h"

namespace cb {

class DebugDraw;

class GizmoChannels final : public SceneService {
 public:
  using DrawFunction = std::function<void(Scene&, DebugDraw&)>;
  struct Channel {
    std::string name;
    DrawFunction draw;
    bool on = false;
  };

  explicit GizmoChannels(Scene& scene) : SceneService(scene) {}

  // A second channel of the same name replaces the first's function and keeps its switch.
  void Add(std::string name, DrawFunction draw);
  // False for a name never added (nothing changes).
  bool Set(std::string_view name, bool on);
  bool IsOn(std::string_view name) const;
  const std::vector<Channel>& channels() const { return channels_; }

  // Calls every channel that is on, in the order they were added.
  void DrawEnabled(DebugDraw& draw);

 private:
  Channel* Find(std::string_view name);
  std::vector<Channel> channels_;
};

}  // namespace cb
