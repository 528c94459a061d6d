#include "game/levels/nav_builder.h"

#include "engine/core/scene.h"
#include "game/flow/game_managers.h"

namespace cagebreak {

void NavBuilder::Describe(cb::TypeBuilder<NavBuilder>& t) {
  CB_FIELD(t, gameManagers);
  CB_FIELD(t, BoundsCenter);
  CB_FIELD(t, BoundsSize);
  CB_FIELD(t, SettingsId);
  CB_FIELD(t, BuildMask);
  CB_FIELD(t, MeshData);
  t.Operation("Build", &NavBuilder::Build);
  t.Operation("UpdateMeshData", &NavBuilder::UpdateMeshData);
}

cb::NavigationSystem& NavBuilder::navigation() const {
  return scene().Service<cb::NavigationSystem>();
}

void NavBuilder::Start() { AddMeshData(); }

void NavBuilder::Build() {
  const cb::NavBuildSettings settings = GetSettings();
  const std::vector<cb::NavBuildSource> sources = GetBuildSources();
  const cb::Bounds box = GetBounds();
  // The box is in world coordinates: the build sits at the origin with no rotation. The old
  // data is dropped here; its instance goes out of use in AddMeshData. A failed build (bad
  // settings or box; the navigation system reports it) leaves null data and the old instance.
  MeshData = cb::AssetRef<cb::NavMeshData>(navigation().BuildNavMeshData(settings, sources, box));
  AddMeshData();
}

void NavBuilder::AddMeshData() {
  if (!MeshData) return;
  cb::NavigationSystem& nav = navigation();
  if (MeshDataInstance.valid()) nav.RemoveNavMeshData(MeshDataInstance);
  MeshDataInstance = nav.AddNavMeshData(MeshData.shared());
}

void NavBuilder::UpdateMeshData() { StartRoutine(UpdateMeshDataAsync()); }

cb::Routine NavBuilder::UpdateMeshDataAsync() {
  // Without data there is nothing to update in place.
  if (!MeshData) co_return;
  std::shared_ptr<cb::NavMeshData> data = MeshData.shared();
  const cb::NavBuildSettings settings = GetSettings();
  std::vector<cb::NavBuildSource> sources = GetBuildSources();
  const cb::Bounds box = GetBounds();
  std::shared_ptr<cb::NavAsyncOperation> op =
      navigation().UpdateNavMeshDataAsync(data, settings, std::move(sources), box);
  // Named, not a temporary inside the co_await: GCC 12 destroys a capturing lambda temporary
  // of a co_await expression twice.
  cb::WaitUntil done([op] { return op->isDone(); });
  co_await std::move(done);
  AddMeshData();
}

std::vector<cb::NavBuildSource> NavBuilder::GetBuildSources() const {
  std::vector<cb::NavBuildSource> sources;
  const std::vector<cb::NavBuildMarkup> markups;  // no per-object overrides
  navigation().CollectSources(GetBounds(), BuildMask, 0, markups, sources);
  return sources;
}

cb::NavBuildSettings NavBuilder::GetSettings() const { return navigation().GetSettingsByID(SettingsId); }

cb::Bounds NavBuilder::GetBounds() const {
  const cb::Vec3 half = BoundsSize * 0.5f;
  return cb::Bounds(BoundsCenter - half, BoundsCenter + half);
}

}  // namespace cagebreak
