/*
 * Reads the held keys first and the pad's stick only when they give nothing, then scales the
 * result to unit length.
 */
#include "game/player/key_steering.h"

#include "engine/input/input.h"

namespace cagebreak {

cb::Vec3 KeyOrPadDirection(const cb::Input& input) {
  auto held = [&](cb::Key a, cb::Key b) { return input.KeyHeld(a) || input.KeyHeld(b); };
  float x = (held(cb::Key::D, cb::Key::Right) ? 1.0f : 0.0f) - (held(cb::Key::A, cb::Key::Left) ? 1.0f : 0.0f);
  float y = (held(cb::Key::W, cb::Key::Up) ? 1.0f : 0.0f) - (held(cb::Key::S, cb::Key::Down) ? 1.0f : 0.0f);
  // A and D held together sum to zero, so the stick can still steer.
  if (x == 0 && y == 0) {
    const cb::Vec2 stick = input.Stick();
    x = stick.x;
    y = stick.y;
  }
  // W with D gives (1, 1), which becomes about (0.71, 0.71), so diagonals are no faster.
  const cb::Vec2 d = cb::Vec2{x, y}.Normalized();
  return {d.x, d.y, 0};
}

}  // namespace cagebreak
