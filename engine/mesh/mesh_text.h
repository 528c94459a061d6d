#pragma once
// The game's own text mesh format (.mesh), described in docs/mesh-format.md.
#include <memory>
#include <string>
#include <string_view>

#include "engine/mesh/mesh.h"

namespace cb {

// Reads a .mesh text. Throws AssetError "<name>:<line>: <what is wrong>" (without a line
// when the fault is the file as a whole, such as attribute counts that do not match).
std::shared_ptr<Mesh> ParseMeshText(std::string_view text, const std::string& name);
// Writes a mesh so that ParseMeshText gives back the same values, bit for bit.
std::string WriteMeshText(const Mesh& mesh);

}  // namespace cb
