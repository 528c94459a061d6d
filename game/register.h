#pragma once
// Everything of the game that a scene file may name: its component types. The game adds no
// asset kinds of its own; its templates, materials and clips load through the engine's.
namespace cb {
class TypeRegistry;
}  // namespace cb

namespace cagebreak {

void RegisterGameTypes(cb::TypeRegistry& types);

}  // namespace cagebreak
