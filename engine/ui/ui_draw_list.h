#pragma once
// The UI of one frame as triangles for the renderer: screen-space vertices in pixels, world-
// space ones in world units, grouped into batches that share a texture.
#include <memory>
#include <vector>

#include "engine/math/color.h"
#include "engine/math/vector.h"
#include "engine/ui/pixels.h"

namespace cb {

struct UIVertex {
  Vec3 position;
  Vec2 uv;
  Color color;
};

struct UIDrawBatch {
  std::shared_ptr<const Pixels> texture;  // null: plain colour
  bool worldSpace = false;
  size_t firstVertex = 0;
  size_t vertexCount = 0;
};

struct UIDrawList {
  std::vector<UIVertex> vertices;  // six per quad
  std::vector<UIDrawBatch> batches;  // world-space batches first, then screen space in order

  void Clear() {
    vertices.clear();
    batches.clear();
  }
};

}  // namespace cb
