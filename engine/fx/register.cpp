/*
 * Makes ParticleEffect known to the type registry the caller passes in.
 */
#include "engine/fx/register.h"

#include "engine/fx/particle_effect.h"

namespace cb {

void RegisterFxTypes(TypeRegistry& types) { types.Add<ParticleEffect>(); }

}  // namespace cb
