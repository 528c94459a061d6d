#pragma once
// Assets: data loaded once from files under assets/ (or generated) and shared by every
// component that references them. A scene names an asset by its type and its path.
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>

namespace cb {

class Asset {
 public:
  virtual ~Asset() = default;
  // The name the asset was loaded under ("meshes/fighter.mesh", "builtin:box").
  const std::string& path() const { return path_; }
  void SetPath(std::string p) { path_ = std::move(p); }

 private:
  std::string path_;
};

// Type-erased asset reference; every AssetRef<T> has this layout.
struct AssetRefBase {
  std::shared_ptr<Asset> asset;
  bool operator==(const AssetRefBase& o) const { return asset == o.asset; }
};

// T names its asset kind in `static constexpr const char* kAssetType`.
template <class T>
struct AssetRef : AssetRefBase {
  AssetRef() = default;
  AssetRef(std::shared_ptr<T> p) { asset = std::move(p); }  // NOLINT
  T* get() const { return static_cast<T*>(asset.get()); }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return asset != nullptr; }
  std::shared_ptr<T> shared() const { return std::static_pointer_cast<T>(asset); }
};

// Thrown by loaders; the message names the file and what is wrong with it.
struct AssetError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

class AssetLibrary {
 public:
  // Loads the asset at `path` (relative to the assets root). Throws AssetError.
  using Loader = std::function<std::shared_ptr<Asset>(AssetLibrary&, const std::string& path)>;

  explicit AssetLibrary(std::filesystem::path root = {}) : root_(std::move(root)) {}

  const std::filesystem::path& root() const { return root_; }
  void SetRoot(std::filesystem::path root) { root_ = std::move(root); }
  // The file behind an asset path: absolute paths are kept, others are under the root.
  std::filesystem::path Resolve(const std::string& path) const;

  void RegisterLoader(const std::string& type, Loader loader);
  bool HasLoader(const std::string& type) const { return loaders_.count(type) != 0; }
  // Cached per (type, path); a failed load throws and caches nothing. An absolute path or one
  // with ".." is refused.
  std::shared_ptr<Asset> Load(const std::string& type, const std::string& path);
  template <class T>
  AssetRef<T> Load(const std::string& path) {
    return AssetRef<T>(std::static_pointer_cast<T>(Load(T::kAssetType, path)));
  }
  // Registers an asset made in code (generated primitives, test fixtures).
  void Add(const std::string& type, const std::string& path, std::shared_ptr<Asset> asset);

 private:
  std::filesystem::path root_;
  std::map<std::string, Loader> loaders_;
  std::map<std::pair<std::string, std::string>, std::shared_ptr<Asset>> cache_;
  // Paths being loaded right now, to refuse a template that includes itself.
  std::set<std::pair<std::string, std::string>> loading_;
};

// The bytes of the file behind an asset path, for loaders; AssetError naming the path and the
// kind of file ("mesh", "material") when it cannot be opened or read.
std::string ReadAssetFile(const AssetLibrary& assets, const std::string& path, const char* kind);

}  // namespace cb
