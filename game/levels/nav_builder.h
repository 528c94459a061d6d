#pragma once
// The navigation mesh of the game is built while it runs, because level sections are cloned at
// run time. NavBuilder turns the rendered geometry inside its box into navigation mesh data and
// keeps exactly one instance of its current data in use: every Build replaces both. Sections
// call Build when they load, after their cages and shops are placed and before their fighters
// exist, so the fighters find the new mesh under them.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/math/layer_mask.h"
#include "engine/math/vector.h"
#include "engine/mesh/bounds.h"
#include "engine/nav/nav_build_settings.h"
#include "engine/nav/nav_build_source.h"
#include "engine/nav/nav_mesh_data.h"
#include "engine/nav/navigation_system.h"

namespace cagebreak {

class GameManagers;

class NavBuilder : public cb::Component {
  CB_COMPONENT(NavBuilder, cb::Component)
 public:
  cb::Ref<GameManagers> gameManagers;  // the hub; no operation here reads it
  // The world box geometry is collected from and the mesh is built in: centre and full edge
  // lengths. The default is a 900-unit cube on the origin, which holds a whole chapter.
  cb::Vec3 BoundsCenter{0, 0, 0};
  cb::Vec3 BoundsSize{900, 900, 900};
  int32_t SettingsId = 0;  // agent type whose build settings are used
  cb::LayerMask BuildMask;  // layers whose rendered meshes are walked on
  // The data this builder owns (a scene may give a prebuilt one); replaced by every Build.
  cb::AssetRef<cb::NavMeshData> MeshData;
  // The instance of MeshData in use; not scene data, so not described.
  cb::NavMeshInstance MeshDataInstance;

  void Start() override;  // puts a mesh given in the scene into use from the first frame

  // Rebuilds the whole mesh from the scene as it is now, synchronously, and puts it in use.
  void Build();
  // Puts MeshData in use in place of this builder's previous instance; nothing without data.
  void AddMeshData();
  // Refreshes MeshData in the background and re-adds it when done (nothing without data).
  void UpdateMeshData();
  cb::Routine UpdateMeshDataAsync();

  // A new list of the rendered meshes inside the box on the layers of BuildMask, area 0.
  std::vector<cb::NavBuildSource> GetBuildSources() const;
  // The build settings registered for agent type SettingsId, copied whole.
  cb::NavBuildSettings GetSettings() const;
  cb::Bounds GetBounds() const;

 private:
  cb::NavigationSystem& navigation() const;
};

}  // namespace cagebreak
