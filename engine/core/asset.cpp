/*
 * Finds assets by type and path, loading each through the loader registered for its type and
 * sharing the result from a cache. Loaders receive the library itself, so one may load further
 * assets while its own load is still running. Add fills the same cache directly, and Load then
 * returns that asset without needing a loader.
 */
#include "engine/core/asset.h"

#include <fstream>
#include <sstream>

namespace cb {

std::filesystem::path AssetLibrary::Resolve(const std::string& path) const {
  std::filesystem::path p(path);
  if (p.is_absolute() || root_.empty()) return p;
  return root_ / p;
}

std::string ReadAssetFile(const AssetLibrary& assets, const std::string& path, const char* kind) {
  std::filesystem::path file = assets.Resolve(path);
  std::ifstream in(file, std::ios::binary);
  if (!in) throw AssetError(path + ": cannot open the " + kind + " file " + file.string());
  std::ostringstream bytes;
  bytes << in.rdbuf();
  if (in.bad()) throw AssetError(path + ": cannot read the " + kind + " file " + file.string());
  return bytes.str();
}

void AssetLibrary::RegisterLoader(const std::string& type, Loader loader) {
  loaders_[type] = std::move(loader);
}

std::shared_ptr<Asset> AssetLibrary::Load(const std::string& type, const std::string& path) {
  // Files name assets inside the assets folder: an absolute path, or one that climbs out with
  // "..", would let a downloaded scene read any file on the machine.
  const std::filesystem::path p(path);
  bool climbs = false;
  // Compared part by part: "a..b.wav" passes, while "x/../y.wav" is refused although it would stay
  // inside.
  for (const auto& part : p) climbs = climbs || part == "..";
  if (p.is_absolute() || climbs)
    throw AssetError(path + ": an asset path is relative to the assets folder and stays inside it "
                            "(no leading / and no ..)");
  auto key = std::make_pair(type, path);
  if (auto it = cache_.find(key); it != cache_.end()) return it->second;
  auto loader = loaders_.find(type);
  if (loader == loaders_.end())
    throw AssetError("no loader for asset type \"" + type + "\" (asked for \"" + path + "\")");
  // The insert fails when this key is already being loaded further up the call stack, as when a
  // loads b and b loads a; without it the recursion would not end.
  if (!loading_.insert(key).second) throw AssetError(path + ": the " + type + " refers to itself");
  std::shared_ptr<Asset> asset;
  try {
    asset = loader->second(*this, path);
  } catch (...) {
    // Left in place, the key would make a later retry look like a self-reference.
    loading_.erase(key);
    throw;
  }
  loading_.erase(key);
  if (!asset) throw AssetError(path + ": the " + type + " loader returned nothing");
  asset->SetPath(path);
  cache_[key] = asset;
  return asset;
}

void AssetLibrary::Add(const std::string& type, const std::string& path,
                       std::shared_ptr<Asset> asset) {
  asset->SetPath(path);
  // Replaces an asset cached under the same key; references handed out earlier keep the old one.
  cache_[std::make_pair(type, path)] = std::move(asset);
}

}  // namespace cb
