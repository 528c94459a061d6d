#pragma once
// On every marker of a section's random-type holder: the kinds one of which is drawn, with equal
// chances, for the fighter placed here. An empty list places nobody.
#include <vector>

#include "engine/core/component.h"
#include "game/ai/ai_type.h"

namespace cagebreak {

class RandomAITypeSpawnholder : public cb::Component {
  CB_COMPONENT(RandomAITypeSpawnholder, cb::Component)
 public:
  std::vector<AIType> randomTypesToChooseFrom;
};

}  // namespace cagebreak
