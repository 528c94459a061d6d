/*
 * Builds the table of Screen names and numbers once, on the first call; UIManager takes its log
 * names from it, so it must match the enum.
 */
#include "game/ui/screen.h"

namespace cagebreak {

const cb::EnumInfo& EnumInfoOf(Screen) {
  static const cb::EnumInfo info{"Screen",
                                 {{"StartScreen", 0},
                                  {"WinScreen", 1},
                                  {"LoseScreen", 2},
                                  {"AngleMeter", 3},
                                  {"Shop", 4},
                                  {"GangShop", 5},
                                  {"Hud", 6}}};
  return info;
}

}  // namespace cagebreak
