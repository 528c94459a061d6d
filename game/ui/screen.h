#pragma once
// The screens UIManager.SwitchScreen switches to (UIManager::Screen). Scenes name them and the
// numbers are compared, so the order never changes. AngleMeter names no screen: switching to
// it changes nothing.
#include <cstdint>

#include "engine/core/reflection.h"

namespace cagebreak {

enum class Screen : int32_t {
  StartScreen = 0,
  WinScreen = 1,
  LoseScreen = 2,
  AngleMeter = 3,
  Shop = 4,
  GangShop = 5,
  Hud = 6,
};
const cb::EnumInfo& EnumInfoOf(Screen);

}  // namespace cagebreak
