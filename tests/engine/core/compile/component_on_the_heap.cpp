// expect-error: call to deleted
// A component lives in its scene's storage; one made with new would be given back to a pool
// it never came from when deleted.
#include <memory>

#include "engine/core/component.h"

struct Crate : cb::Component {
  CB_COMPONENT(Crate, cb::Component)
};
inline void Crate::Describe(cb::TypeBuilder<Crate>&) {}

auto crate = std::make_unique<Crate>();
