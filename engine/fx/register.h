#pragma once
// What engine/fx adds to the app's registries.
namespace cb {

class TypeRegistry;

// The component type ParticleEffect (scene files name it). Effects are templates, so this
// folder has no asset kind of its own.
void RegisterFxTypes(TypeRegistry& types);

}  // namespace cb
