/*
 * Supplies the ShadingMode name table, which ParseMaterialJson uses to turn a material's shading
 * text into a value.
 */
#include "engine/mesh/material.h"

namespace cb {

const EnumInfo& EnumInfoOf(ShadingMode) {
  static const EnumInfo info{"ShadingMode",
                             {{"Lit", int64_t(ShadingMode::Lit)},
                              {"Flat", int64_t(ShadingMode::Flat)},
                              {"Unlit", int64_t(ShadingMode::Unlit)}}};
  return info;
}

}  // namespace cb
