#pragma once
// Remembers which animation problems a scene has already printed, so that sixty fighters
// cloned from one template with one mistake print it once, not sixty times.
#include <set>
#include <string>

#include "engine/core/service.h"

namespace cb {

class AnimationReports : public SceneService {
 public:
  using SceneService::SceneService;
  // Prints `line` on stderr, prefixed "animation: ", the first time this scene sees it.
  void Print(const std::string& line);

 private:
  std::set<std::string> printed_;
};

}  // namespace cb
