// Navigation mesh data files: what is written reads back whole; damaged files are refused.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/asset.h"
#include "engine/nav/nav_mesh_file.h"
#include "engine/nav/register.h"
#include "nav_fixture.h"

namespace cb::test {
namespace {

const Bounds kBox = BoxAround({0, 0, 0}, {60, 20, 60});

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
  for (size_t i = 0; i < data->tiles.size(); ++i) EXPECT_EQ(back->tiles[i].inputHash, data->tiles[i].inputHash);

  const std::filesystem::path dir = std::filesystem::path(CAGEBREAK_BINARY_DIR) / "nav_mesh_file_test";
  std::filesystem::create_directories(dir);
  {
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
    try {
      ReadNavMeshData(c.bytes, "levels/one.navmesh");
      ADD_FAILURE() << c.what << " was accepted";
    } catch (const AssetError& e) {
      EXPECT_NE(std::string(e.what()).find("levels/one.navmesh: "), std::string::npos) << e.what();
    }
  }
}

}  // namespace
}  // namespace cb::test
