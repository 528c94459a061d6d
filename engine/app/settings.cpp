/*
 * Turns Settings into JSON text and back, and brings values into range. Reading starts from a
 * default Settings, lets one Read overload per field type overwrite the fields present, and passes
 * the result through Clamped. A wrong kind of value throws, while a number out of range is only
 * clamped.
 */
#include "engine/app/settings.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <stdexcept>

namespace cb {

namespace {

using nlohmann::json;

// The finite test comes first because std::clamp hands NaN back unchanged; NaN and infinities
// become full volume.
float Clamp01(float v) { return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 1.0f; }

void Read(const json& object, const char* key, float& out) {
  auto it = object.find(key);
  if (it == object.end()) return;
  if (!it->is_number()) throw std::runtime_error(std::string("\"") + key + "\" must be a number");
  out = it->get<float>();
}

void Read(const json& object, const char* key, bool& out) {
  auto it = object.find(key);
  if (it == object.end()) return;
  if (!it->is_boolean()) throw std::runtime_error(std::string("\"") + key + "\" must be true or false");
  out = it->get<bool>();
}

// Clamps while the value is still a long long, so 5000000000 becomes 16384 instead of wrapping in
// the cast to int. A value such as 540.0 is refused, since the parser holds it as a float.
void Read(const json& object, const char* key, int& out) {
  auto it = object.find(key);
  if (it == object.end()) return;
  if (!it->is_number_integer()) throw std::runtime_error(std::string("\"") + key + "\" must be a whole number");
  const long long v = it->get<long long>();
  out = static_cast<int>(std::clamp<long long>(v, Settings::kWindowMin, Settings::kWindowMax));
}

}  // namespace

Settings Settings::Clamped() const {
  Settings s = *this;
  s.masterVolume = Clamp01(masterVolume);
  s.effectsVolume = Clamp01(effectsVolume);
  s.textSize = std::isfinite(textSize) ? std::clamp(textSize, kTextSizeMin, kTextSizeMax) : 1.0f;
  s.windowWidth = std::clamp(windowWidth, kWindowMin, kWindowMax);
  s.windowHeight = std::clamp(windowHeight, kWindowMin, kWindowMax);
  return s;
}

// A new field needs a line here and a matching Read in SettingsFromJson, under the same key.
std::string SettingsToJson(const Settings& s) {
  json j = json::object();
  j["masterVolume"] = s.masterVolume;
  j["effectsVolume"] = s.effectsVolume;
  j["mute"] = s.mute;
  j["showFrameRate"] = s.showFrameRate;
  j["textSize"] = s.textSize;
  j["colourBlind"] = s.colourBlind;
  j["fullscreen"] = s.fullscreen;
  j["windowWidth"] = s.windowWidth;
  j["windowHeight"] = s.windowHeight;
  j["moveHintDone"] = s.moveHintDone;
  return j.dump(2) + "\n";
}

Settings SettingsFromJson(const std::string& text) {
  // With exceptions turned off, bad text comes back as a discarded value, which the next line
  // turns into this module's own error.
  json j = json::parse(text, nullptr, false);
  if (j.is_discarded()) throw std::runtime_error("it is not JSON");
  if (!j.is_object()) throw std::runtime_error("it is not a JSON object");
  Settings s;
  Read(j, "masterVolume", s.masterVolume);
  Read(j, "effectsVolume", s.effectsVolume);
  Read(j, "mute", s.mute);
  Read(j, "showFrameRate", s.showFrameRate);
  Read(j, "textSize", s.textSize);
  Read(j, "colourBlind", s.colourBlind);
  Read(j, "fullscreen", s.fullscreen);
  Read(j, "windowWidth", s.windowWidth);
  Read(j, "windowHeight", s.windowHeight);
  Read(j, "moveHintDone", s.moveHintDone);
  return s.Clamped();
}

}  // namespace cb
