#pragma once
// The live tree as JSON text, for tests, bots and debugging (`--dump-scene`).
//
// Per object: name, tag, layer, active (self), local position, rotation as a quaternion
// [x, y, z, w], scale, world position, components (type, enabled, every described field) and
// children. References are written as the referenced object's path ("A/B/C"), assets as
// their path, missing ones as null. Keys keep a fixed order and floats are written in their
// shortest round-trip form, so two identical runs give byte-identical dumps.
#include <string>

namespace cb {

class Scene;
class SceneObject;

// {"objects": [ ...every root in order... ]}
std::string DumpScene(const Scene& scene);
// One object with its subtree.
std::string DumpObject(const SceneObject& object);

}  // namespace cb
