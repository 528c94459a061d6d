#pragma once
// A renderer's mesh placed in the world through its object's transform (position, rotation
// and scale of the whole parent chain), for navigation building, physics triangle-mesh
// colliders and culling.
#include <vector>

#include "engine/mesh/bounds.h"
#include "engine/mesh/mesh.h"
#include "engine/mesh/renderer.h"

namespace cb {

class Transform;

// The world box around the renderer's local bounds: the eight corners are transformed and
// boxed, so under rotation it may be larger than the mesh itself, never smaller. Empty when
// the renderer has no mesh or the mesh no vertices. Ignores enabled/active: callers decide.
Bounds WorldBounds(const Renderer& renderer);
// The same for any local box under any transform.
Bounds TransformBounds(const Bounds& local, const Transform& transform);

// Every triangle of the renderer's mesh in world space, in index order. A transform that
// mirrors (an odd number of negative scale factors) would turn triangles inside out, so
// their corners are swapped to keep the front face outward. Nothing when there is no mesh.
std::vector<Triangle> WorldTriangles(const Renderer& renderer);
// Appends instead of returning, for callers that gather many renderers into one list.
void AppendWorldTriangles(const Renderer& renderer, std::vector<Triangle>& out);

// The mesh's positions in world space, in the mesh's order, so that `mesh->indices` index
// them (for building an indexed triangle mesh without repeating shared corners). Mind the
// mirroring note above: with MirrorsWinding(transform) the caller swaps two indices.
std::vector<Vec3> WorldPositions(const Renderer& renderer);
// Whether the transform mirrors (its scales up the chain multiply to a negative number).
bool MirrorsWinding(const Transform& transform);

}  // namespace cb
