/*
 * Adds the two navigation component types to the registry the caller passes in.
 */
#include "engine/nav/register.h"

#include "engine/core/reflection.h"
#include "engine/nav/nav_agent.h"
#include "engine/nav/nav_settings.h"

namespace cb {

void RegisterNavTypes(TypeRegistry& types) {
  types.Add<NavSettings>();
  types.Add<NavAgent>();
}

}  // namespace cb
