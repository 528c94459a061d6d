#pragma once
// A controller parameter named once and set by that name every frame without searching for it
// again: the controller finds the name in its layout on first use and keeps where it is, and
// searches again only when handed the parameter while playing another layout. One of these
// serves any number of controllers of one layout (a fighter's locomotion parameters are set
// each frame by every fighter).
#include <memory>
#include <string>

#include "engine/anim/animation_controller_asset.h"

namespace cb {

class AnimationParameter {
 public:
  explicit AnimationParameter(std::string name) : name_(std::move(name)) {}

  const std::string& name() const { return name_; }

 private:
  friend class AnimationController;
  std::string name_;
  // The layout the index was found in, held so that its address cannot come back as another
  // layout's while the index is kept.
  std::shared_ptr<const AnimationControllerAsset> layout_;
  int index_ = -1;
  ParameterKind kind_ = ParameterKind::Float;
};

}  // namespace cb
