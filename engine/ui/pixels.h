#pragma once
// An RGBA8 picture in memory: image assets and font atlases. Rows run bottom-up, so row 0
// is texture coordinate v = 0, the bottom of the picture.
#include <cstdint>
#include <vector>

namespace cb {

struct Pixels {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgba;  // width * height * 4
};

}  // namespace cb
