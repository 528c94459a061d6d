#pragma once
// A cue for allies that is not their colour alone: a flat disc under an ally's feet, shown
// while the fighter it sits under is a recruited, living ally (named "Ally" and in combat),
// hidden for every other kind, for allies still waiting, and once the ally falls.
#include "engine/core/component.h"
#include "engine/mesh/renderer.h"

namespace cagebreak {

class Character;

class AllyMarker : public cb::Component {
  CB_COMPONENT(AllyMarker, cb::Component)
 public:
  cb::Ref<Character> character;  // the fighter the disc sits under
  cb::Ref<cb::MeshRenderer> disc;

  void LateUpdate() override;
};

}  // namespace cagebreak
