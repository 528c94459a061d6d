#pragma once
// The loaders behind "animclip" and "animcontroller" (register.h registers them).
#include <memory>
#include <string>

#include "engine/anim/animation_clip.h"
#include "engine/anim/animation_controller_asset.h"

namespace cb {

// Both throw AssetError naming the file, the place in it and the fix.
std::shared_ptr<AnimationClip> LoadAnimationClip(AssetLibrary& assets, const std::string& path);
std::shared_ptr<AnimationControllerAsset> LoadAnimationController(AssetLibrary& assets,
                                                                  const std::string& path);

}  // namespace cb
