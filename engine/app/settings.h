#pragma once
// The player's settings: kept apart from the saved progress (a chapter restart wipes the save,
// never these), in a small JSON file of the settings folder (settings_store.h).
#include <string>

namespace cb {

struct Settings {
  // Loudness, each 0..1; what plays is master x effects, and nothing while muted.
  float masterVolume = 1;
  float effectsVolume = 1;
  bool mute = false;
  // The frame-rate text in the corner: a developer's aid, so off unless asked for.
  bool showFrameRate = false;
  // Every UI text is drawn at this multiple of its size, kTextSizeMin..kTextSizeMax.
  float textSize = 1;
  // Fighter colours that stay apart for red-green colour blindness.
  bool colourBlind = false;
  // The window as it was left: fullscreen or not, and its size in window units.
  bool fullscreen = false;
  int windowWidth = 540;
  int windowHeight = 960;
  // The player has steered once, so the "drag to move" hint no longer shows.
  bool moveHintDone = false;

  static constexpr float kTextSizeMin = 0.75f;
  static constexpr float kTextSizeMax = 2.0f;
  static constexpr int kWindowMin = 160;
  static constexpr int kWindowMax = 16384;

  // The loudness every voice is scaled by.
  float PlayedVolume() const { return mute ? 0.0f : masterVolume * effectsVolume; }
  // Values out of range brought into it (a hand-edited file, a slider gone too far).
  Settings Clamped() const;

  bool operator==(const Settings&) const = default;
};

// The file's text, one field a line.
std::string SettingsToJson(const Settings& settings);
// Reads what SettingsToJson wrote; fields that are missing keep their defaults and unknown
// ones are ignored (an older or newer game's file). Throws std::runtime_error naming the
// field when the text is not JSON, not an object, or a field has the wrong kind of value.
Settings SettingsFromJson(const std::string& text);

}  // namespace cb
