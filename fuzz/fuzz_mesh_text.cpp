// Feeds bytes to the mesh text reader; what it accepts is written back and read again, and
// must come back the same. A refusal is an AssetError of one line.
#include "engine/core/asset.h"
#include "engine/mesh/mesh_text.h"
#include "fuzz/fuzz_scratch.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  try {
    auto mesh = cb::ParseMeshText(cb::fuzz::Text(data, size), "fuzz.mesh");
    const std::string text = cb::WriteMeshText(*mesh);
    cb::fuzz::Check(cb::WriteMeshText(*cb::ParseMeshText(text, "again.mesh")) == text,
                    "a written mesh does not read back the same");
  } catch (const cb::AssetError& e) {
    cb::fuzz::CheckMessage(e.what());
  }
  return 0;
}
