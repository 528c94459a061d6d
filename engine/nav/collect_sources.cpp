// NavigationSystem::CollectSources: the rendered meshes of the scene as build geometry.
#include "engine/core/scene.h"
#include "engine/mesh/renderer.h"
#include "engine/mesh/renderer_geometry.h"
#include "engine/nav/navigation_system.h"

namespace cb {
namespace {

// Boxes that only touch count as overlapping, since the comparisons include equality. An empty box
// overlaps nothing.
bool Overlaps(const Bounds& a, const Bounds& b) {
  return !a.empty() && !b.empty() && a.min.x <= b.max.x && a.max.x >= b.min.x && a.min.y <= b.max.y &&
         a.max.y >= b.min.y && a.min.z <= b.max.z && a.max.z >= b.min.z;
}

// The markup of the nearest marked object at or above `o`.
const NavBuildMarkup* MarkupOf(const SceneObject& o, const std::vector<NavBuildMarkup>& markups) {
  // The outer loop climbs the parents, so a nearer object's markup wins whatever its place in the
  // list; the list order decides only between markups with the same root. A child's own markup
  // therefore replaces its parent's entirely, including the parent's ignoreFromBuild.
  for (const SceneObject* at = &o; at; at = at->parent())
    for (const NavBuildMarkup& m : markups)
      if (m.root.get() == at) return &m;
  return nullptr;
}

}  // namespace

// Appends one source per accepted renderer, so an object with two meshes gives two; what `out`
// already holds is kept.
void NavigationSystem::CollectSources(const Bounds& box, LayerMask layers, int32_t defaultArea,
                                      const std::vector<NavBuildMarkup>& markups,
                                      std::vector<NavBuildSource>& out) const {
  for (SceneObject* o : scene().objects()) {
    if (!o->activeInHierarchy() || !layers.Contains(o->layer())) continue;
    const NavBuildMarkup* markup = markups.empty() ? nullptr : MarkupOf(*o, markups);
    if (markup && markup->ignoreFromBuild) continue;
    // Only scenery renderers: BodyRenderer (a fighter's body) is not a MeshRenderer.
    for (MeshRenderer* r : o->GetComponents<MeshRenderer>()) {
      // The box only selects renderers: a mesh partly inside it is added whole, not clipped.
      if (!r->enabled() || !r->mesh || !Overlaps(WorldBounds(*r), box)) continue;
      NavBuildSource source;
      source.area = markup && markup->overrideArea ? markup->area : defaultArea;
      source.owner = o;
      std::vector<Triangle> triangles = WorldTriangles(*r);
      source.triangles.reserve(triangles.size() * 3);
      // Corners are written out flat, three per triangle and already in world space, so no index
      // list is needed.
      for (const Triangle& t : triangles) {
        source.triangles.push_back(t.a);
        source.triangles.push_back(t.b);
        source.triangles.push_back(t.c);
      }
      out.push_back(std::move(source));
    }
  }
}

}  // namespace cb
