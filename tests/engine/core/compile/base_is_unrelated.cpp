// expect-error: Crate is not a base class of Boss
// The field accessors would cast a Boss to a Crate.
#include "engine/core/component.h"

struct Fighter : cb::Component {
  CB_COMPONENT(Fighter, cb::Component)
};
struct Crate : cb::Component {
  CB_COMPONENT(Crate, cb::Component)
};
struct Boss : Fighter {
  CB_COMPONENT(Boss, Crate)
};
