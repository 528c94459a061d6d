#include "engine/nav/nav_mesh_file.h"

#include <DetourNavMesh.h>

#include <bit>
#include <cmath>
#include <iterator>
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

// size_t, not int: counts near 2^31 times a record size must not wrap into a plausible size.
size_t Align4(size_t n) { return (n + 3) & ~size_t{3}; }

// The size Detour derives from a tile header; it reads the tile by these offsets without
// checking them, so they must match the bytes we have.
// The counts are not negative here; every product is taken in size_t, where none can wrap.
size_t DetourTileSize(const dtMeshHeader& h) {
  return Align4(sizeof(dtMeshHeader)) + Align4(sizeof(float) * 3 * size_t(h.vertCount)) +
         Align4(sizeof(dtPoly) * size_t(h.polyCount)) + Align4(sizeof(dtLink) * size_t(h.maxLinkCount)) +
         Align4(sizeof(dtPolyDetail) * size_t(h.detailMeshCount)) +
         Align4(sizeof(float) * 3 * size_t(h.detailVertCount)) + Align4(4 * size_t(h.detailTriCount)) +
         Align4(sizeof(dtBVNode) * size_t(h.bvNodeCount)) +
         Align4(sizeof(dtOffMeshConnection) * size_t(h.offMeshConCount));
}

// Detour trusts every index inside a tile: a polygon's vertices and neighbours, the detail
// meshes' bases, the bounding-volume tree's leaves and skips, the off-mesh connections'
// polygons. The checksum only catches accidents, so each index is checked against its array
// here; the answer is what is wrong, or empty for a sound tile. `size` already matches the
// header's counts (DetourTileSize).
std::string TileFault(const unsigned char* p, const dtMeshHeader& h) {
  auto finite = [](const float* v, size_t n) {
    for (size_t i = 0; i < n; ++i)
      if (!std::isfinite(v[i])) return false;
    return true;
  };
  const unsigned char* at = p + Align4(sizeof(dtMeshHeader));
  auto next = [&at](size_t bytes) {
    const unsigned char* start = at;
    at += Align4(bytes);
    return start;
  };
  // Copies, not casts: the file's bytes need not be aligned for these types.
  auto load = [](const unsigned char* base, size_t index, auto& out) {
    std::memcpy(&out, base + index * sizeof(out), sizeof(out));
  };
  const unsigned char* verts = next(sizeof(float) * 3 * h.vertCount);
  const unsigned char* polys = next(sizeof(dtPoly) * h.polyCount);
  next(sizeof(dtLink) * h.maxLinkCount);  // filled in by Detour when the tile is added
  const unsigned char* details = next(sizeof(dtPolyDetail) * h.detailMeshCount);
  const unsigned char* detailVerts = next(sizeof(float) * 3 * h.detailVertCount);
  const unsigned char* detailTris = next(4 * size_t(h.detailTriCount));
  const unsigned char* nodes = next(sizeof(dtBVNode) * h.bvNodeCount);
  const unsigned char* cons = next(sizeof(dtOffMeshConnection) * h.offMeshConCount);

  const float header[] = {h.walkableHeight, h.walkableRadius, h.walkableClimb, h.bmin[0], h.bmin[1],
                          h.bmin[2],        h.bmax[0],        h.bmax[1],       h.bmax[2], h.bvQuantFactor};
  if (!finite(header, std::size(header))) return "a number in its header is not finite";
  for (int i = 0; i < h.vertCount; ++i) {
    float v[3];
    load(verts, i, v);
    if (!finite(v, 3)) return "vertex " + std::to_string(i) + " is not finite";
  }
  for (int i = 0; i < h.detailVertCount; ++i) {
    float v[3];
    load(detailVerts, i, v);
    if (!finite(v, 3)) return "detail vertex " + std::to_string(i) + " is not finite";
  }
  if (h.offMeshConCount > h.polyCount || h.offMeshBase < 0 || h.offMeshBase > h.polyCount)
    return "its off-mesh connections do not fit its polygons";
  for (int i = 0; i < h.polyCount; ++i) {
    dtPoly poly;
    load(polys, i, poly);
    const std::string which = "polygon " + std::to_string(i);
    const bool offMesh = poly.getType() == DT_POLYTYPE_OFFMESH_CONNECTION;
    if (poly.getType() > DT_POLYTYPE_OFFMESH_CONNECTION) return which + " has an unknown type";
    if (offMesh ? poly.vertCount != 2 : (poly.vertCount < 3 || poly.vertCount > DT_VERTS_PER_POLYGON))
      return which + " has " + std::to_string(poly.vertCount) + " vertices";
    for (int k = 0; k < poly.vertCount; ++k) {
      if (poly.verts[k] >= h.vertCount) return which + " names vertex " + std::to_string(poly.verts[k]);
      const unsigned short n = poly.neis[k];
      if (n & DT_EXT_LINK) {
        if ((n & 0xff) != 0xff && (n & 0xff) > 7) return which + " links to no side of the tile";
      } else if (n > h.polyCount) {
        return which + " names neighbour " + std::to_string(n - 1);
      }
    }
    if (offMesh) continue;
    // Detour finds a ground polygon's detail mesh by the polygon's own index.
    if (i >= h.detailMeshCount) return which + " has no detail mesh";
    dtPolyDetail d;
    load(details, i, d);
    if (uint64_t{d.vertBase} + d.vertCount > static_cast<uint64_t>(h.detailVertCount) ||
        uint64_t{d.triBase} + d.triCount > static_cast<uint64_t>(h.detailTriCount))
      return "the detail mesh of " + which + " reaches past the detail arrays";
    // Detour's nearest point on a polygon walks its detail triangles' edges on the polygon's
    // outline (2 bits per edge in the fourth byte) and reads the closest one it found: with
    // none it reads through a null pointer.
    bool outline = false;
    for (unsigned t = 0; t < d.triCount; ++t) {
      const unsigned char* tri = detailTris + 4 * (size_t{d.triBase} + t);
      for (int k = 0; k < 3; ++k) {
        if (tri[k] >= poly.vertCount + d.vertCount)
          return "the detail mesh of " + which + " names vertex " + std::to_string(tri[k]);
        outline = outline || ((tri[3] >> (k * 2)) & DT_DETAIL_EDGE_BOUNDARY) != 0;
      }
    }
    if (!outline) return "the detail mesh of " + which + " has no edge on the polygon's outline";
  }
  for (int i = 0; i < h.bvNodeCount; ++i) {
    dtBVNode node;
    load(nodes, i, node);
    // A leaf holds its polygon; an inner node the count of nodes its subtree spans.
    if (node.i >= 0 ? node.i >= h.polyCount : (int64_t{i} - node.i > h.bvNodeCount))
      return "bounding-volume node " + std::to_string(i) + " points outside the tree";
  }
  for (int i = 0; i < h.offMeshConCount; ++i) {
    dtOffMeshConnection con;
    load(cons, i, con);
    dtPoly poly;
    if (con.poly >= h.polyCount) return "off-mesh connection " + std::to_string(i) + " names no polygon";
    load(polys, con.poly, poly);
    if (poly.getType() != DT_POLYTYPE_OFFMESH_CONNECTION || !finite(con.pos, 6) || !std::isfinite(con.rad))
      return "off-mesh connection " + std::to_string(i) + " is not sound";
  }
  return {};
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
  // Detour divides world positions by the tile size from the origin.
  if (!(data->tileWorldSize > 0) || !std::isfinite(data->tileWorldSize) || !std::isfinite(data->origin.x) ||
      !std::isfinite(data->origin.y) || !std::isfinite(data->origin.z))
    in.Fail("the tile grid's origin or size is not a finite number");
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
    if (std::string fault = TileFault(reinterpret_cast<const unsigned char*>(p), h); !fault.empty())
      in.Fail(where + fault);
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
