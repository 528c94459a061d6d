#pragma once
// How a surface looks, as data the renderer reads: a main colour, an optional texture, and a
// few shading switches. Kept small on purpose: the game's low-poly art needs colour first.
#include <string>

#include "engine/core/asset.h"
#include "engine/core/reflection.h"
#include "engine/math/color.h"

namespace cb {

enum class ShadingMode {
  Lit,    // lit by the scene's lights with smooth (per-vertex) normals
  Flat,   // lit, one normal per triangle: the faceted low-poly look
  Unlit,  // the colour as it is, no lighting (effects, UI-like props)
};
const EnumInfo& EnumInfoOf(ShadingMode);

class Material : public Asset {
 public:
  static constexpr const char* kAssetType = "material";

  // The main colour; the game reads it (a fighter's body colour tints its death effect).
  Color color = Color::White();
  // Image path under assets/, empty for none. The renderer loads the image; the texture is
  // multiplied with the colour.
  std::string texture;
  ShadingMode shading = ShadingMode::Lit;
  // Light the surface gives off on its own, added after lighting; black for none.
  Color emission = Color::Black();
  // Drawn after the opaque pass, blended by alpha (colour alpha times texture alpha).
  bool transparent = false;
  // Both sides drawn (thin leaves, flags); otherwise back faces are culled.
  bool doubleSided = false;
};

}  // namespace cb
