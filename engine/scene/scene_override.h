#pragma once
// Tuning done on a running scene, kept: fields of one live component written back into the
// text of the scene file its object came from, in the file's own syntax
// (docs/scene-format.md). Everything else in the text stays as it was, comments and layout
// included, so the change reads as one a person made by hand.
#include <string>
#include <string_view>
#include <vector>

namespace cb {

class Component;

// Returns `text` (the scene file `fileName`, named in messages) with each of `fields` of
// `component` set to its live value: a value the file already gives is replaced where it
// stands; a missing one is added to the component's "fields". Inside a template instance, an
// object or component the file does not list gets an override entry (a child by name, a
// component by type), which the loader applies to the copy.
//
// Throws SceneError naming the object and the fix when the file cannot say where the value
// belongs: an object made while the game ran, a name two siblings share, an unnamed template
// instance, a component that is not the first of its type on a copy; or when a field holds a
// reference, a binding or a rotation (the live value has no id to name its target by, and a
// rotation is written as Euler angles, which a quaternion does not give back exactly).
std::string OverrideFieldsInSceneText(std::string_view text, const std::string& fileName,
                                      const Component& component, const std::vector<std::string>& fields);

}  // namespace cb
