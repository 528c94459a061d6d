#pragma once
// A scene with the hub on its "GameManagers" object and a player, run at a fixed frame time.
#include <memory>

#include "engine/core/scene.h"
#include "game/flow/game_managers.h"

namespace cagebreak::testing {

inline constexpr float kFrame = 1.0f / 64.0f;  // exact in binary, so sums of frames are exact

struct HubScene {
  std::unique_ptr<cb::Scene> scene = std::make_unique<cb::Scene>();
  GameManagers* hub = nullptr;
  cb::SceneObject* player = nullptr;

  HubScene() {
    cb::SceneObject& o = scene->CreateObject("GameManagers");
    o.SetTag("GameManagers");
    hub = &o.AddComponent<GameManagers>();
    player = &scene->CreateObject("Player");
    hub->player = player;
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) scene->RunFrame(kFrame);
  }
};

}  // namespace cagebreak::testing
