#pragma once
// A quit asked for from inside the game (the pause screen's Quit). The run ends at the next
// frame boundary through the usual quit path: quit callbacks, then the save.
#include "engine/core/service.h"

namespace cb {

class QuitRequest final : public SceneService {
 public:
  explicit QuitRequest(Scene& scene) : SceneService(scene) {}

  // Whether this platform lets a game quit itself: desktops do; phones and browsers leave
  // that to the system (the home button, closing the tab).
  static constexpr bool kAvailable =
#if defined(__ANDROID__) || defined(__EMSCRIPTEN__) || defined(CAGEBREAK_PHONE)
      false;
#else
      true;
#endif

  void Request() { requested_ = true; }
  bool requested() const { return requested_; }

 private:
  bool requested_ = false;
};

}  // namespace cb
