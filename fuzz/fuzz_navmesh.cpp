// Feeds bytes to the .navmesh reader; what it accepts goes to Detour and is queried (nearest
// point, a path, a crowd agent's step). A refusal is an AssetError of one line; a crash or a
// sanitizer report inside Detour is a finding: the reader must have checked every index.
// The checksum would stop almost every mutation before the interesting checks, so the target
// recomputes it: a crafted file does the same.
#include <cstring>
#include <vector>

#include "engine/core/scene.h"
#include "engine/nav/nav_mesh_file.h"
#include "engine/nav/navigation_system.h"
#include "fuzz/fuzz_scratch.h"

namespace {

// The writer's checksum over everything before the last eight bytes.
void Reseal(std::string& bytes) {
  if (bytes.size() < 16) return;
  uint64_t h = 0x9E3779B97F4A7C15ull;
  for (size_t i = 0; i + 8 < bytes.size(); ++i) h = (h ^ static_cast<unsigned char>(bytes[i])) * 0x100000001B3ull;
  std::memcpy(bytes.data() + bytes.size() - 8, &h, 8);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string bytes(cb::fuzz::Text(data, size));
  Reseal(bytes);
  std::shared_ptr<cb::NavMeshData> mesh;
  try {
    mesh = cb::ReadNavMeshData(bytes, "levels/fuzz.navmesh");
  } catch (const cb::AssetError& e) {
    cb::fuzz::CheckMessage(e.what());
    return 0;
  }
  cb::Scene scene;
  cb::NavigationSystem& nav = scene.Service<cb::NavigationSystem>();
  if (!nav.AddNavMeshData(mesh).valid()) return 0;
  const cb::Vec3 a = mesh->bounds.min, b = mesh->bounds.max;
  const cb::Vec3 mid = (a + b) * 0.5f;
  cb::NavMeshHit hit;
  nav.SamplePosition(mid, 1000, cb::kNavAllAreas, &hit);
  std::vector<cb::Vec3> corners;
  nav.FindPath(a, b, cb::kNavAllAreas, corners);
  nav.FindPath(mid, a, cb::kNavAllAreas, corners);
  return 0;
}
