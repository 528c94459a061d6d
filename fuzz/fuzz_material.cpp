// Feeds bytes to the material reader. A refusal is an AssetError of one line; anything else
// thrown (a raw library exception), a crash or a sanitizer report is a finding.
#include "engine/core/asset.h"
#include "engine/mesh/asset_loaders.h"
#include "fuzz/fuzz_scratch.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  try {
    auto m = cb::ParseMaterialJson(cb::fuzz::Text(data, size), "materials/fuzz.json");
    cb::fuzz::Check(m->color.r >= 0 && m->color.r <= 1, "a colour outside 0..1 was accepted");
  } catch (const cb::AssetError& e) {
    cb::fuzz::CheckMessage(e.what());
  }
  return 0;
}
