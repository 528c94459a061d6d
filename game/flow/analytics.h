#pragma once
// The analytics layer. The hub initialises it once, when it is created, and the game calls
// nothing else on it: there is no remote service behind it, so all it keeps is that (and how
// often) it was initialised, which is what a future backend would need to know.
#include "engine/core/service.h"

namespace cagebreak {

class Analytics final : public cb::SceneService {
 public:
  explicit Analytics(cb::Scene& scene) : cb::SceneService(scene) {}

  // No arguments; the result of initialising is not the game's business.
  void Initialize() { ++initializations_; }
  bool initialized() const { return initializations_ > 0; }
  int initializationCount() const { return initializations_; }

 private:
  int initializations_ = 0;
};

}  // namespace cagebreak
