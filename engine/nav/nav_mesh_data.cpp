/*
 * Adds up the tiles' stored polygon counts; no tiles give 0.
 */
#include "engine/nav/nav_mesh_data.h"

namespace cb {

int32_t NavMeshData::polygonCount() const {
  int32_t n = 0;
  for (const NavTile& t : tiles) n += t.polygonCount;
  return n;
}

}  // namespace cb
