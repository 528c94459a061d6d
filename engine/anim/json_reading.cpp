/*
 * Reads JSON files and checks single values for the asset loaders, turning failures into
 * AssetErrors that name the file and the spot. A loader parses with ReadFile, passes each object
 * through OnlyKeys, fetches keys with Required and converts values with Number, Text or Flag. The
 * checks throw through Refuse, so code after a call can rely on the value.
 */
#include "engine/anim/json_reading.h"

#include <cmath>
#include <fstream>
#include <sstream>

namespace cb::anim_json {

Json ReadFile(const AssetLibrary& assets, const std::string& path, const char* kind) {
  std::ifstream in(assets.Resolve(path), std::ios::binary);
  if (!in) throw AssetError(path + ": cannot read this " + kind + " file (is the path under assets/ right?)");
  // An empty file gets this far and is then refused by the parser, as empty text is not valid
  // JSON.
  std::stringstream text;
  text << in.rdbuf();
  try {
    return Json::parse(text.str());
  } catch (const Json::parse_error& e) {
    // The parser's message carries the line and column.
    throw AssetError(path + ": not valid JSON: " + e.what());
  }
}

void Refuse(const std::string& file, const std::string& where, const std::string& problem) {
  throw AssetError(file + ": " + (where.empty() ? "" : where + ": ") + problem);
}

void OnlyKeys(const Json& object, std::initializer_list<const char*> known, const std::string& file,
              const std::string& where) {
  // Checked first because the loop below is about named keys; callers get the object test along
  // with the key test.
  if (!object.is_object()) Refuse(file, where, "expected a JSON object");
  for (auto it = object.begin(); it != object.end(); ++it) {
    bool ok = false;
    for (const char* k : known) ok = ok || it.key() == k;
    if (!ok) {
      std::string list;
      for (const char* k : known) list += std::string(list.empty() ? "" : ", ") + k;
      Refuse(file, where, "unknown key \"" + it.key() + "\" (known: " + list + ")");
    }
  }
}

const Json& Required(const Json& parent, const char* key, const std::string& file, const std::string& where) {
  auto it = parent.find(key);
  if (it == parent.end()) Refuse(file, where, std::string("missing \"") + key + "\"");
  // The reference points into `parent`, so it is good only while the parsed document lives.
  return *it;
}

float Number(const Json& v, const std::string& file, const std::string& where) {
  if (!v.is_number()) Refuse(file, where, "expected a number, found " + v.dump());
  // Every time, speed and weight in these files drives sampling; one that is infinite as a float
  // (1e39 is finite as the double JSON holds) would turn clip times into NaN.
  const float f = v.get<float>();
  if (!std::isfinite(f)) Refuse(file, where, v.dump() + " is out of range (numbers here lie within +-3.4e38)");
  return f;
}

std::string Text(const Json& v, const std::string& file, const std::string& where) {
  if (!v.is_string()) Refuse(file, where, "expected a string, found " + v.dump());
  return v.get<std::string>();
}

bool Flag(const Json& v, const std::string& file, const std::string& where) {
  // Strict: 0, 1 and the string "true" are refused, as JSON has its own booleans.
  if (!v.is_boolean()) Refuse(file, where, "expected true or false, found " + v.dump());
  return v.get<bool>();
}

}  // namespace cb::anim_json
