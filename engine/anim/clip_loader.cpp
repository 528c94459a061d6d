/*
 * Builds an animation clip from its JSON file. The length is read and checked first, because key
 * times and event times are then measured against it. Each entry under "curves" is split into one
 * curve per channel it gives, with ReadKeys filling the times and values, and ReadArg turns an
 * event's argument into a typed value. Malformed input ends the load with an error, so a half-read
 * clip is not returned.
 */
#include <algorithm>
#include <cmath>

#include "engine/anim/asset_loaders.h"
#include "engine/anim/json_reading.h"

namespace cb {

using namespace anim_json;

namespace {

// A key is [time, x, y, z]; a rotation key may instead be [time, x, y, z, w] (a quaternion),
// the three-value form being Euler degrees as everywhere in our files.
void ReadKeys(const Json& keys, ClipCurve& curve, float length, const std::string& file,
              const std::string& where) {
  if (!keys.is_array() || keys.empty()) Refuse(file, where, "expected a list of keys [time, x, y, z]");
  for (size_t k = 0; k < keys.size(); ++k) {
    const std::string at = where + "[" + std::to_string(k) + "]";
    const Json& key = keys[k];
    const bool quat = curve.channel == ClipChannel::Rotation && key.is_array() && key.size() == 5;
    if (!key.is_array() || (key.size() != 4 && !quat))
      Refuse(file, at, curve.channel == ClipChannel::Rotation
                           ? "a rotation key is [time, x, y, z] in degrees or [time, x, y, z, w]"
                           : "a key is [time, x, y, z]");
    // The size check above keeps the loop within this array: a key that passes has four numbers,
    // or five for a quaternion.
    float v[5];
    for (size_t i = 0; i < key.size(); ++i) {
      v[i] = Number(key[i], file, at);
    }
    if (v[0] < 0 || v[0] > length)
      Refuse(file, at, "key time " + std::to_string(v[0]) + " lies outside the clip (0 to its length " +
                           std::to_string(length) + ")");
    // Equal times pass, so times may repeat but not fall: 0, 0.5, 0.5 is accepted and 0, 0.5, 0.4
    // is refused.
    if (!curve.times.empty() && v[0] < curve.times.back())
      Refuse(file, at, "keys must be in time order");
    // Each key adds one time and one value, to `vectors` or `rotations` by channel, so the same
    // index finds both.
    curve.times.push_back(v[0]);
    if (curve.channel != ClipChannel::Rotation) {
      curve.vectors.push_back({v[1], v[2], v[3]});
    } else if (quat) {
      Quat q{v[1], v[2], v[3], v[4]};
      // Tested before normalising, which would divide by a length near zero. The limit is on the
      // squared length, so it refuses lengths under 0.0001.
      if (Dot(q, q) < 1e-8f) Refuse(file, at, "a zero quaternion is no rotation");
      curve.rotations.push_back(q.Normalized());
    } else {
      curve.rotations.push_back(Quat::Euler(v[1], v[2], v[3]));
    }
  }
}

OpArg ReadArg(const Json& a, const std::string& file, const std::string& where) {
  if (a.is_boolean()) return a.get<bool>();
  // Has to come before is_number, which is true for integers as well: 3 becomes an int32_t and 3.0
  // a float.
  if (a.is_number_integer()) return static_cast<int32_t>(a.get<int64_t>());
  if (a.is_number()) return a.get<float>();
  if (a.is_string()) return a.get<std::string>();
  if (a.is_null()) return std::monostate{};
  Refuse(file, where, "an event's arg is a number, a string, true/false or absent");
}

}  // namespace

std::shared_ptr<AnimationClip> LoadAnimationClip(AssetLibrary& assets, const std::string& path) {
  const Json doc = ReadFile(assets, path, "animation clip");
  OnlyKeys(doc, {"length", "loop", "curves", "events"}, path, "");
  auto clip = std::make_shared<AnimationClip>();
  clip->length = Number(Required(doc, "length", path, ""), path, "length");
  // The negated form refuses a NaN too, which `length <= 0` would let through.
  if (!(clip->length > 0)) Refuse(path, "length", "a clip lasts more than 0 seconds");
  if (doc.contains("loop")) clip->loop = Flag(doc["loop"], path, "loop");

  if (doc.contains("curves")) {
    const Json& curves = doc["curves"];
    if (!curves.is_array()) Refuse(path, "curves", "expected a list");
    for (size_t c = 0; c < curves.size(); ++c) {
      const std::string where = "curves[" + std::to_string(c) + "]";
      OnlyKeys(curves[c], {"path", "position", "rotation", "scale"}, path, where);
      std::string target = Text(Required(curves[c], "path", path, where), path, where + ".path");
      bool any = false;
      // This fixed order decides the order of the curves, whatever the order in the file. An entry
      // with scale and position keys gives two curves with the same path, position first.
      for (ClipChannel ch : {ClipChannel::Position, ClipChannel::Rotation, ClipChannel::Scale}) {
        const char* name = ClipChannelName(ch);
        if (!curves[c].contains(name)) continue;
        any = true;
        ClipCurve curve;
        curve.path = target;
        curve.channel = ch;
        ReadKeys(curves[c][name], curve, clip->length, path, where + "." + name);
        curve.Hold();
        clip->curves.push_back(std::move(curve));
      }
      if (!any) Refuse(path, where, "give \"position\", \"rotation\" or \"scale\" keys");
    }
  }

  if (doc.contains("events")) {
    const Json& events = doc["events"];
    if (!events.is_array()) Refuse(path, "events", "expected a list");
    for (size_t e = 0; e < events.size(); ++e) {
      const std::string where = "events[" + std::to_string(e) + "]";
      OnlyKeys(events[e], {"time", "operation", "arg"}, path, where);
      ClipEvent ev;
      ev.time = Number(Required(events[e], "time", path, where), path, where + ".time");
      // Both ends are allowed, so an event may sit exactly at 0 or at the clip's length.
      if (ev.time < 0 || ev.time > clip->length)
        Refuse(path, where + ".time", "an event happens between 0 and the clip's length");
      ev.operation = Text(Required(events[e], "operation", path, where), path, where + ".operation");
      if (ev.operation.empty()) Refuse(path, where + ".operation", "name the operation to call");
      if (events[e].contains("arg")) ev.arg = ReadArg(events[e]["arg"], path, where + ".arg");
      clip->events.push_back(std::move(ev));
    }
    // The file may list events in any order. The stable sort keeps file order among equal times: A
    // at 0.5, B at 0.2 and C at 0.5 come out as B, A, C.
    std::stable_sort(clip->events.begin(), clip->events.end(),
                     [](const ClipEvent& a, const ClipEvent& b) { return a.time < b.time; });
  }
  return clip;
}

}  // namespace cb
