// expect-error: name the nearest base class of Boss that has a CB_COMPONENT of its own
// Naming Component past Fighter would make GetComponent<Fighter>() miss a Boss.
#include "engine/core/component.h"

struct Fighter : cb::Component {
  CB_COMPONENT(Fighter, cb::Component)
};
struct Boss : Fighter {
  CB_COMPONENT(Boss, cb::Component)
};
