#include <set>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/tracking_iterator.h"
#include "engine/math/color.h"
#include "engine/mesh/asset_loaders.h"

namespace cb {
namespace {

using Json = nlohmann::json;

[[noreturn]] void FieldError(const std::string& name, const std::string& field, const std::string& what) {
  throw AssetError(name + ": field \"" + field + "\": " + what);
}

// The colour forms scene files accept: [r, g, b], [r, g, b, a] in 0..1, "#RRGGBB", "#RRGGBBAA".
Color ReadColor(const Json& v, const std::string& name, const std::string& field) {
  const char* usage = "expected [r, g, b] or [r, g, b, a] with values in 0..1, or \"#RRGGBB\" / \"#RRGGBBAA\"";
  float c[4] = {0, 0, 0, 1};
  if (v.is_array()) {
    if (v.size() != 3 && v.size() != 4) FieldError(name, field, usage);
    for (size_t i = 0; i < v.size(); ++i) {
      if (!v[i].is_number()) FieldError(name, field, usage);
      c[i] = v[i].get<float>();
      if (!(c[i] >= 0.0f && c[i] <= 1.0f))
        FieldError(name, field, "value " + v[i].dump() + " is outside 0..1");
    }
  } else if (v.is_string()) {
    const std::string& s = v.get_ref<const std::string&>();
    if ((s.size() != 7 && s.size() != 9) || s[0] != '#') FieldError(name, field, usage);
    std::optional<Color> hex = ColorFromHex(s);
    if (!hex) FieldError(name, field, "\"" + s + "\" is not a hex colour");
    return *hex;
  } else {
    FieldError(name, field, usage);
  }
  return {c[0], c[1], c[2], c[3]};
}

bool ReadBool(const Json& v, const std::string& name, const std::string& field) {
  if (!v.is_boolean()) FieldError(name, field, "expected true or false, found " + v.dump());
  return v.get<bool>();
}

// Line and column (from 1) of a byte offset, for JSON syntax errors.
std::string Position(std::string_view text, size_t byte) {
  size_t line = 1, column = 1;
  for (size_t i = 0; i < byte && i < text.size(); ++i) {
    if (text[i] == '\n') {
      ++line;
      column = 1;
    } else {
      ++column;
    }
  }
  return std::to_string(line) + ":" + std::to_string(column);
}

}  // namespace

std::shared_ptr<Material> ParseMaterialJson(std::string_view text, const std::string& name) {
  Json doc;
  const char* cursor = text.data();
  // The position of what the parser read last, for the errors it gives without one.
  auto here = [&] { return Position(text, static_cast<size_t>(cursor - text.data()) - (cursor > text.data())); };
  // As in scene files, a key given twice is refused: the parser would keep the last silently.
  std::vector<std::set<std::string>> keys;
  auto watch = [&](int, Json::parse_event_t event, Json& parsed) {
    if (event == Json::parse_event_t::object_start) keys.emplace_back();
    if (event == Json::parse_event_t::object_end) keys.pop_back();
    if (event == Json::parse_event_t::key && !keys.back().insert(parsed.get<std::string>()).second)
      throw AssetError(name + ":" + here() + ": the key " + parsed.dump() + " appears twice; keep one");
    return true;
  };
  try {
    doc = Json::parse(TrackingIterator(text.data(), &cursor), TrackingIterator(text.data() + text.size(), &cursor),
                      watch);
  } catch (const Json::parse_error& e) {
    // nlohmann counts bytes from 1 up to the last character it read: the end of the token
    // it could not take.
    size_t at = e.byte > 0 ? e.byte - 1 : 0;
    std::string what = e.what();
    if (size_t colon = what.rfind(": "); colon != std::string::npos) what = what.substr(colon + 2);
    throw AssetError(name + ":" + Position(text, at) + ": JSON syntax error: " + what);
  } catch (const Json::exception& e) {
    // A number beyond the double range (1e400) comes without a position or a parse_error.
    std::string what = e.what();
    if (size_t bracket = what.find("] "); bracket != std::string::npos) what = what.substr(bracket + 2);
    throw AssetError(name + ":" + here() + ": " + what);
  }
  if (!doc.is_object()) throw AssetError(name + ": a material file is one JSON object, like {\"color\": [1, 1, 1]}");

  auto m = std::make_shared<Material>();
  for (const auto& [key, v] : doc.items()) {
    if (key == "color") {
      m->color = ReadColor(v, name, key);
    } else if (key == "texture") {
      if (!v.is_string()) FieldError(name, key, "expected an image path under assets/, or \"\" for none");
      m->texture = v.get<std::string>();
    } else if (key == "shading") {
      const int64_t* mode = v.is_string() ? EnumInfoOf(ShadingMode{}).ValueOf(v.get<std::string>()) : nullptr;
      if (!mode) FieldError(name, key, "expected \"Lit\", \"Flat\" or \"Unlit\", found " + v.dump());
      m->shading = static_cast<ShadingMode>(*mode);
    } else if (key == "emission") {
      m->emission = ReadColor(v, name, key);
    } else if (key == "transparent") {
      m->transparent = ReadBool(v, name, key);
    } else if (key == "doubleSided") {
      m->doubleSided = ReadBool(v, name, key);
    } else {
      throw AssetError(name + ": unknown field \"" + key +
                       "\" (a material has color, texture, shading, emission, transparent, doubleSided)");
    }
  }
  return m;
}

std::shared_ptr<Material> LoadMaterialAsset(AssetLibrary& assets, const std::string& path) {
  if (path == "builtin:default") return std::make_shared<Material>();
  if (path.starts_with("builtin:"))
    throw AssetError(path + ": no such built-in material (builtin:default)");
  return ParseMaterialJson(ReadAssetFile(assets, path, "material"), path);
}

}  // namespace cb
