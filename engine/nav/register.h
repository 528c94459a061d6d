#pragma once
// What engine/nav adds to the app's registries.
namespace cb {

class TypeRegistry;

// The component types NavSettings and NavAgent (scene files name them).
void RegisterNavTypes(TypeRegistry& types);

}  // namespace cb
