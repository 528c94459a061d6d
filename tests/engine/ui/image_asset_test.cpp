// Image assets: a PNG under assets/ loads with its rows bottom-up (row 0 is the bottom, the
// way texture coordinates run), and a file that is not an image is refused by name.
#include <gtest/gtest.h>
#include <stb_image_write.h>

#include <filesystem>
#include <fstream>

#include "engine/ui/image_asset.h"
#include "engine/ui/register.h"
#include "tests/engine/store/temp_folder.h"

namespace cb {
namespace {

TEST(ImageAsset, LoadsBottomRowFirstAndRefusesNonImages) {
  testing::TempFolder temp;
  // 1 x 2: red on top, blue at the bottom (PNG rows run top-down).
  const uint8_t topDown[8] = {255, 0, 0, 255, 0, 0, 255, 255};
  ASSERT_TRUE(stbi_write_png((temp.path() / "bar.png").c_str(), 1, 2, 4, topDown, 4));
  std::ofstream(temp.path() / "notes.png") << "not a picture";

  AssetLibrary assets(temp.path());
  RegisterUIAssets(assets);
  AssetRef<ImageAsset> image = assets.Load<ImageAsset>("bar.png");
  ASSERT_EQ(image->pixels->width, 1);
  ASSERT_EQ(image->pixels->height, 2);
  EXPECT_EQ(image->pixels->rgba[2], 255) << "row 0 is the blue bottom";
  EXPECT_EQ(image->pixels->rgba[4], 255) << "row 1 is the red top";
  try {
    assets.Load<ImageAsset>("notes.png");
    FAIL();
  } catch (const AssetError& e) {
    EXPECT_NE(std::string(e.what()).find("notes.png"), std::string::npos) << e.what();
  }
  EXPECT_THROW(assets.Load<ImageAsset>("missing.png"), AssetError);
}

}  // namespace
}  // namespace cb
