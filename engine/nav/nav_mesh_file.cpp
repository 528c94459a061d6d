#include "engine/nav/nav_mesh_file.h"

#include <DetourNavMesh.h>

#include <bit>
#include <cstring>

#include "engine/core/asset.h"
#include "engine/nav/register.h"

namespace cb {
namespace {

static_assert(std::endian::native == std::endian::little, "the .navmesh layout assumes little-endian");

constexpr char kMagic[8] = {'C', 'B', 'N', 'A', 'V', 'M', 'S', 'H'};
constexpr uint32_t kFormatVersion = 1;
// Far beyond any level; a count past it means the file is damaged.
constexpr uint32_t kMaxTiles = 1u << 20;

uint64_t Checksum(std::string_view bytes) {
  uint64_t h = 0x9E3779B97F4A7C15ull;
  for (unsigned char c : bytes) h = (h ^ c) * 0x100000001B3ull;
  return h;
}

class Writer {
 public:
  template <class T>
  void Put(T v) {
    out_.append(reinterpret_cast<const char*>(&v), sizeof(v));
  }
  void Bytes(const void* p, size_t n) { out_.append(static_cast<const char*>(p), n); }
  std::string& str() { return out_; }

 private:
  std::string out_;
};

class Reader {
 public:
  Reader(std::string_view bytes, const std::string& name) : bytes_(bytes), name_(name) {}
  template <class T>
  T Get(const char* what) {
    T v;
    std::memcpy(&v, Take(sizeof(T), what), sizeof(T));
    return v;
  }
  const char* Take(size_t n, const char* what) {
    if (bytes_.size() - at_ < n) Fail(std::string("file ends inside ") + what);
    const char* p = bytes_.data() + at_;
    at_ += n;
    return p;
  }
  size_t at() const { return at_; }
  [[noreturn]] void Fail(const std::string& what) const {
    throw AssetError(name_ + ": " + what + " (rebuild the navigation mesh file)");
  }

 private:
  std::string_view bytes_;
  const std::string& name_;
  size_t at_ = 0;
};

int Align4(int n) { return (n + 3) & ~3; }

// The size Detour derives from a tile header; it reads the tile by these offsets without
// checking them, so they must match the bytes we have.
size_t DetourTileSize(const dtMeshHeader& h) {
  return static_cast<size_t>(Align4(sizeof(dtMeshHeader))) + Align4(sizeof(float) * 3 * h.vertCount) +
         Align4(sizeof(dtPoly) * h.polyCount) + Align4(sizeof(dtLink) * h.maxLinkCount) +
         Align4(sizeof(dtPolyDetail) * h.detailMeshCount) +
         Align4(sizeof(float) * 3 * h.detailVertCount) + Align4(4 * h.detailTriCount) +
         Align4(sizeof(dtBVNode) * h.bvNodeCount) +
         Align4(sizeof(dtOffMeshConnection) * h.offMeshConCount);
}

}  // namespace

std::string WriteNavMeshData(const NavMeshData& data) {
  Writer w;
  w.Bytes(kMagic, sizeof(kMagic));
  w.Put(kFormatVersion);
  const NavBuildSettings& s = data.settings;
  w.Put(s.agentTypeID);
  for (float f : {s.agentRadius, s.agentHeight, s.agentClimb, s.agentSlope, s.cellSize, s.cellHeight})
    w.Put(f);
  w.Put(s.tileSize);
  w.Put(s.minRegionArea);
  for (Vec3 v : {data.bounds.min, data.bounds.max, data.origin}) {
    w.Put(v.x);
    w.Put(v.y);
    w.Put(v.z);
  }
  w.Put(data.tileWorldSize);
  w.Put(static_cast<uint32_t>(data.tiles.size()));
  for (const NavTile& t : data.tiles) {
    w.Put(t.x);
    w.Put(t.z);
    w.Put(t.inputHash);
    w.Put(t.polygonCount);
    w.Put(static_cast<uint32_t>(t.bytes->size()));
    w.Bytes(t.bytes->data(), t.bytes->size());
  }
  w.Put(Checksum(w.str()));
  return std::move(w.str());
}

std::shared_ptr<NavMeshData> ReadNavMeshData(std::string_view bytes, const std::string& name) {
  Reader r(bytes, name);
  if (bytes.size() < sizeof(kMagic) + sizeof(uint64_t) || std::memcmp(bytes.data(), kMagic, sizeof(kMagic)) != 0)
    r.Fail("not a navigation mesh file");
  uint64_t stored;
  std::memcpy(&stored, bytes.data() + bytes.size() - sizeof(stored), sizeof(stored));
  if (stored != Checksum(bytes.substr(0, bytes.size() - sizeof(stored)))) r.Fail("the file is damaged");
  bytes.remove_suffix(sizeof(stored));
  Reader in(bytes, name);
  in.Take(sizeof(kMagic), "the header");
  if (uint32_t v = in.Get<uint32_t>("the header"); v != kFormatVersion)
    in.Fail("format version " + std::to_string(v) + ", expected " + std::to_string(kFormatVersion));

  auto data = std::make_shared<NavMeshData>();
  NavBuildSettings& s = data->settings;
  s.agentTypeID = in.Get<int32_t>("the settings");
  for (float* f : {&s.agentRadius, &s.agentHeight, &s.agentClimb, &s.agentSlope, &s.cellSize, &s.cellHeight})
    *f = in.Get<float>("the settings");
  s.tileSize = in.Get<int32_t>("the settings");
  s.minRegionArea = in.Get<float>("the settings");
  for (Vec3* v : {&data->bounds.min, &data->bounds.max, &data->origin}) {
    v->x = in.Get<float>("the box");
    v->y = in.Get<float>("the box");
    v->z = in.Get<float>("the box");
  }
  data->tileWorldSize = in.Get<float>("the tile grid");
  const uint32_t count = in.Get<uint32_t>("the tile count");
  if (count > kMaxTiles) in.Fail(std::to_string(count) + " tiles is more than a mesh can hold");
  data->tiles.resize(count);
  for (uint32_t i = 0; i < count; ++i) {
    NavTile& t = data->tiles[i];
    t.x = in.Get<int32_t>("a tile");
    t.z = in.Get<int32_t>("a tile");
    t.inputHash = in.Get<uint64_t>("a tile");
    t.polygonCount = in.Get<int32_t>("a tile");
    const uint32_t size = in.Get<uint32_t>("a tile");
    const char* p = in.Take(size, "a tile's data");
    const std::string where = "tile " + std::to_string(i) + " (" + std::to_string(t.x) + ", " +
                              std::to_string(t.z) + "): ";
    if (size < sizeof(dtMeshHeader)) in.Fail(where + "too short");
    dtMeshHeader h;
    std::memcpy(&h, p, sizeof(h));
    if (h.magic != DT_NAVMESH_MAGIC || h.version != DT_NAVMESH_VERSION)
      in.Fail(where + "not Detour tile data of version " + std::to_string(DT_NAVMESH_VERSION));
    if (h.x != t.x || h.y != t.z || h.polyCount != t.polygonCount || h.polyCount <= 0 ||
        h.vertCount < 0 || h.maxLinkCount < 0 || h.detailMeshCount < 0 || h.detailVertCount < 0 ||
        h.detailTriCount < 0 || h.bvNodeCount < 0 || h.offMeshConCount < 0 ||
        DetourTileSize(h) != size)
      in.Fail(where + "its header does not match its data");
    t.bytes = std::make_shared<const std::vector<uint8_t>>(p, p + size);
  }
  if (in.at() != bytes.size()) in.Fail("unexpected bytes after the last tile");
  return data;
}

void RegisterNavAssets(AssetLibrary& assets) {
  assets.RegisterLoader(NavMeshData::kAssetType, [](AssetLibrary& lib, const std::string& path) {
    return std::static_pointer_cast<Asset>(ReadNavMeshData(ReadAssetFile(lib, path, "navigation mesh"), path));
  });
}

}  // namespace cb
