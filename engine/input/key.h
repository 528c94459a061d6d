#pragma once
// The keyboard keys the game and its tools may ask about. Window back ends translate their own
// key codes into these; nothing here depends on a window library.
#include <cstdint>
#include <optional>
#include <string_view>

namespace cb {

enum class Key : uint8_t {
  A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
  Digit0, Digit1, Digit2, Digit3, Digit4, Digit5, Digit6, Digit7, Digit8, Digit9,
  Escape, Space, Enter, Tab, Backspace,
  Left, Right, Up, Down,
  F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
  // A game pad's buttons, by their place on the pad (south, east, the menu button).
  PadA, PadB, PadStart,
  Count  // not a key: the number of keys
};

inline constexpr int kKeyCount = static_cast<int>(Key::Count);

// "E", "7", "Escape", "F11", "PadA": the names input scripts use.
std::string_view KeyName(Key key);
// The key with that name, ignoring letter case ("e", "escape", "f11"); nothing when unknown.
std::optional<Key> KeyFromName(std::string_view name);

}  // namespace cb
