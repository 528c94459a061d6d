// Navigation mesh data files: what is written reads back whole; damaged files are refused.
#include <gtest/gtest.h>

#include <DetourNavMesh.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>

#include "engine/core/asset.h"
#include "engine/nav/nav_mesh_file.h"
#include "engine/nav/register.h"
#include "nav_fixture.h"

namespace cb::test {
namespace {

// The box reaches 30 units from the centre in x and z and 10 in y, so it encloses the whole 40 x
// 40 ground and the block on it.
const Bounds kBox = BoxAround({0, 0, 0}, {60, 20, 60});

// The scene lives only for this call. The caller keeps the built mesh through the shared pointer,
// so the tests below work on data whose scene and navigation system are already gone.
std::shared_ptr<NavMeshData> Sample() {
  Scene scene;
  AddGround(scene, {0, 0, 0}, 40, 40);
  AddBlock(scene, {0, 1, 0}, {8, 2, 8});
  return Build(scene, kBox);
}

TEST(NavMeshFile, ReadsBackWhatWasWrittenAndLoadsAsAnAsset) {
  auto data = Sample();
  ASSERT_TRUE(data);
  auto back = ReadNavMeshData(WriteNavMeshData(*data), "level.navmesh");
  EXPECT_EQ(back->settings, data->settings);
  EXPECT_EQ(back->bounds, data->bounds);
  EXPECT_EQ(back->origin, data->origin);
  EXPECT_EQ(back->tileWorldSize, data->tileWorldSize);
  EXPECT_TRUE(SameTiles(*back, *data));
  // SameTiles compares place, polygon count and bytes but not the input hash, so the hash is
  // checked here tile by tile.
  for (size_t i = 0; i < data->tiles.size(); ++i) EXPECT_EQ(back->tiles[i].inputHash, data->tiles[i].inputHash);

  const std::filesystem::path dir = std::filesystem::path(CAGEBREAK_BINARY_DIR) / "nav_mesh_file_test";
  std::filesystem::create_directories(dir);
  {
    // The stream has a scope of its own, so the file is flushed and closed before the asset
    // library opens it.
    std::ofstream out(dir / "level.navmesh", std::ios::binary);
    const std::string bytes = WriteNavMeshData(*data);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }
  AssetLibrary assets(dir);
  RegisterNavAssets(assets);
  AssetRef<NavMeshData> loaded = assets.Load<NavMeshData>("level.navmesh");
  ASSERT_TRUE(loaded);
  Scene scene;
  NavigationSystem& nav = scene.Service<NavigationSystem>();
  ASSERT_TRUE(nav.AddNavMeshData(loaded.shared()).valid());
  // The point lies on open ground, between the block's side at 4 and the rim at 20. Finding it
  // shows that the loaded mesh answers queries, beyond merely being accepted.
  EXPECT_TRUE(nav.SamplePosition({10, 0, 10}, 0.3f, kNavAllAreas));
  EXPECT_THROW(assets.Load<NavMeshData>("missing.navmesh"), AssetError);
}

TEST(NavMeshFile, DamagedFilesAreRefusedWithTheirName) {
  const std::string good = WriteNavMeshData(*Sample());
  struct Case {
    const char* what;
    std::string bytes;
  };
  std::string flipped = good;
  // The XOR changes exactly one bit and leaves the length alone, so a check of the size cannot
  // catch this case.
  flipped[good.size() / 2] ^= 0x40;
  std::string otherVersion = good;
  otherVersion[8] = 9;
  const Case cases[] = {
      {"empty", ""},
      {"not ours", "PK\x03\x04 something else entirely"},
      {"truncated", good.substr(0, good.size() - 100)},
      {"a flipped bit", flipped},
      {"another format version", otherVersion},
  };
  for (const Case& c : cases) {
    // ADD_FAILURE does not end the test, so one accepted file still lets the remaining cases run.
    // An exception of another type is not caught here and fails the test.
    try {
      ReadNavMeshData(c.bytes, "levels/one.navmesh");
      ADD_FAILURE() << c.what << " was accepted";
    } catch (const AssetError& e) {
      EXPECT_NE(std::string(e.what()).find("levels/one.navmesh: "), std::string::npos) << e.what();
    }
  }
}

// The checksum is no protection against a crafted file: anyone can recompute it. These tiles
// carry a sound header and checksum around indices Detour would follow out of its arrays.
TEST(NavMeshFile, CraftedTilesWithIndicesOutsideTheirArraysAreRefused) {
  const auto good = Sample();
  ASSERT_TRUE(good);
  // Byte offsets of the arrays Detour lays out after the header, as it reads them.
  auto align = [](size_t n) { return (n + 3) & ~size_t{3}; };
  struct Layout {
    size_t polys, details, detailTris, nodes;
  };
  // The arrays follow one another as header, vertices, polygons, links, detail meshes, detail
  // vertices, detail triangles and nodes. Each size is rounded up to a multiple of 4, so 13 bytes
  // take 16 while 12 stay 12. A wrong offset here would make an edit damage some other array than
  // the one its case names.
  auto layoutOf = [&](const dtMeshHeader& h) {
    Layout l;
    l.polys = align(sizeof(dtMeshHeader)) + align(12 * h.vertCount);
    l.details = l.polys + align(sizeof(dtPoly) * h.polyCount) + align(sizeof(dtLink) * h.maxLinkCount);
    l.detailTris = l.details + align(sizeof(dtPolyDetail) * h.detailMeshCount) + align(12 * h.detailVertCount);
    l.nodes = l.detailTris + align(4 * h.detailTriCount);
    return l;
  };
  using Edit = std::function<void(uint8_t*, const dtMeshHeader&, const Layout&)>;
  auto poly = [](uint8_t* t, const Layout& l) { return reinterpret_cast<dtPoly*>(t + l.polys); };
  // Each case pairs a fragment of the expected message with an edit that breaks one thing in the
  // tile. The vertex case uses vertCount itself, the first index past the end.
  const std::pair<const char*, Edit> cases[] = {
      {"names vertex", [&](uint8_t* t, const dtMeshHeader& h, const Layout& l) { poly(t, l)->verts[0] = h.vertCount; }},
      {"has 7 vertices", [&](uint8_t* t, const dtMeshHeader&, const Layout& l) { poly(t, l)->vertCount = 7; }},
      {"names neighbour", [&](uint8_t* t, const dtMeshHeader& h, const Layout& l) {
         // Detour stores a neighbour as its polygon index plus one, with 0 for none. The value
         // polyCount is therefore still legal, and polyCount + 1 is the first that is not.
         poly(t, l)->neis[0] = static_cast<unsigned short>(h.polyCount + 1);
       }},
      {"reaches past the detail arrays", [&](uint8_t* t, const dtMeshHeader&, const Layout& l) {
         reinterpret_cast<dtPolyDetail*>(t + l.details)->triBase = 0xFFFFFF00u;
       }},
      {"the detail mesh of polygon 0 has no edge on the polygon's outline",
       [&](uint8_t* t, const dtMeshHeader&, const Layout& l) {
         reinterpret_cast<dtPolyDetail*>(t + l.details)->triCount = 0;
       }},
      {"the detail mesh of polygon 0 has no edge on the polygon's outline",
       [&](uint8_t* t, const dtMeshHeader&, const Layout& l) {
         const dtPolyDetail* d = reinterpret_cast<const dtPolyDetail*>(t + l.details);
         // The fourth byte of a detail triangle holds its edge flags. Clearing it keeps the
         // triangles and their vertices valid, but none of them is marked as lying on the outline
         // any more.
         for (unsigned k = 0; k < d->triCount; ++k) t[l.detailTris + 4 * (d->triBase + k) + 3] = 0;
       }},
      {"the detail mesh of polygon 0 names vertex", [&](uint8_t* t, const dtMeshHeader&, const Layout& l) {
         const dtPolyDetail* d = reinterpret_cast<const dtPolyDetail*>(t + l.details);
         t[l.detailTris + 4 * d->triBase] = 255;
       }},
      {"bounding-volume node 0 points outside", [&](uint8_t* t, const dtMeshHeader& h, const Layout& l) {
         // A negative i is the number of nodes to skip, any other a polygon index. With several
         // polygons the root is an inner node: given 8 nodes, -9 skips beyond the last. With a
         // single polygon the root is a leaf, and polyCount is one past the end.
         reinterpret_cast<dtBVNode*>(t + l.nodes)->i = h.polyCount > 1 ? -(h.bvNodeCount + 1) : h.polyCount;
       }},
      // 4 x this overflows an int: the size check must not wrap into a match.
      {"its header does not match its data", [&](uint8_t* t, const dtMeshHeader&, const Layout&) {
         reinterpret_cast<dtMeshHeader*>(t)->detailTriCount = 1447120450;
       }},
      {"bounding-volume node 0 points outside", [&](uint8_t* t, const dtMeshHeader&, const Layout& l) {
         reinterpret_cast<dtBVNode*>(t + l.nodes)->i = -2147483647;  // a skip that overflows an int
       }},
      {"a number in its header is not finite", [&](uint8_t* t, const dtMeshHeader&, const Layout&) {
         // Comparisons of order with NaN are false, so a plain range check could let it through.
         reinterpret_cast<dtMeshHeader*>(t)->bmin[1] = std::numeric_limits<float>::quiet_NaN();
       }},
  };
  for (const auto& [message, edit] : cases) {
    NavMeshData crafted = *good;
    // Copying the mesh data copies only the pointer to the tile's bytes. The edit works on a copy
    // of the bytes themselves, so each case starts from the undamaged tile.
    std::vector<uint8_t> bytes = *crafted.tiles[0].bytes;
    dtMeshHeader h;
    // The header is copied before the edit, so the offsets come from the sound counts even where a
    // case overwrites the header.
    std::memcpy(&h, bytes.data(), sizeof h);
    // Two cases write into the first node, which has to exist for the write to stay inside the
    // buffer.
    ASSERT_GT(h.bvNodeCount, 0);
    edit(bytes.data(), h, layoutOf(h));
    crafted.tiles[0].bytes = std::make_shared<const std::vector<uint8_t>>(std::move(bytes));
    try {
      ReadNavMeshData(WriteNavMeshData(crafted), "levels/one.navmesh");
      ADD_FAILURE() << "accepted a tile that " << message;
    } catch (const AssetError& e) {
      EXPECT_NE(std::string(e.what()).find("levels/one.navmesh: tile 0"), std::string::npos) << e.what();
      // Matching the case's own message proves that the intended check refused the tile, and not
      // another one that happened to fire first.
      EXPECT_NE(std::string(e.what()).find(message), std::string::npos) << e.what();
    }
  }
}

TEST(NavMeshFile, ATileDetourRefusesIsReportedWithTheFileItCameFrom) {
  auto data = Sample();
  ASSERT_TRUE(data);
  data->tiles.push_back(data->tiles[0]);  // two tiles in one place
  data->SetPath("levels/one.navmesh");
  Scene scene;
  testing::internal::CaptureStderr();
  // The refusal shows as an invalid instance and a line on stderr, not as an exception.
  EXPECT_FALSE(scene.Service<NavigationSystem>().AddNavMeshData(data).valid());
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("of levels/one.navmesh was refused by Detour"), std::string::npos) << err;
}

}  // namespace
}  // namespace cb::test
