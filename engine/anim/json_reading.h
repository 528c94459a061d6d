#pragma once
// JSON helpers for this folder's asset loaders; included by their .cpp files only, so that
// nlohmann/json stays out of the headers everyone else includes.
#include <initializer_list>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/asset.h"

namespace cb::anim_json {

using Json = nlohmann::json;

// The parsed file behind `path`; AssetError naming the file (and line and column for syntax).
Json ReadFile(const AssetLibrary& assets, const std::string& path, const char* kind);

// Throws AssetError "<file>: <where>: <problem>".
[[noreturn]] void Refuse(const std::string& file, const std::string& where, const std::string& problem);

// Refuses keys outside `known`: a misspelt key would otherwise be silently ignored.
void OnlyKeys(const Json& object, std::initializer_list<const char*> known, const std::string& file,
              const std::string& where);
const Json& Required(const Json& parent, const char* key, const std::string& file, const std::string& where);
float Number(const Json& v, const std::string& file, const std::string& where);
std::string Text(const Json& v, const std::string& file, const std::string& where);
bool Flag(const Json& v, const std::string& file, const std::string& where);

}  // namespace cb::anim_json
