#include "engine/overlay/dev_overlay.h"

#include "engine/core/scene.h"
#include "engine/overlay/engine_gizmos.h"
#include "engine/render/gizmo_channels.h"

namespace cb {

DevOverlay::DevOverlay(Scene& scene) : scene_(scene) {
  scene_.SetFrameTimings(&timings_);
  AddEngineGizmoChannels(scene_.Service<GizmoChannels>());
}

DevOverlay::~DevOverlay() {
  if (scene_.frameTimings() == &timings_) scene_.SetFrameTimings(nullptr);
}

bool DevOverlay::FollowLink(const FieldRow& row) {
  if (!row.link) return false;
  selected_ = row.link;
  return true;
}

GizmoChannels& DevOverlay::channels() const { return scene_.Service<GizmoChannels>(); }

bool DevOverlay::ShouldRunFrame() {
  if (!paused_) return true;
  if (stepsPending_ == 0) {
    timings_.BeginFrame();  // a held turn gets a row of its own: only its drawing is timed
    return false;
  }
  --stepsPending_;
  return true;
}

float DevOverlay::timeScale() const { return scene_.time().timeScale(); }
void DevOverlay::SetTimeScale(float scale) { scene_.time().SetTimeScale(scale); }

std::vector<std::pair<std::string, size_t>> DevOverlay::Counts() const {
  std::vector<std::pair<std::string, size_t>> out = {{"objects", scene_.objectCount()},
                                                     {"components", scene_.componentCount()},
                                                     {"routines", scene_.routines().count()}};
  for (const SceneService* s : scene_.services()) s->ReportCounts(out);
  return out;
}

void DevOverlay::NoteEvent(std::string line) {
  events_.push_back(std::move(line));
  while (events_.size() > kEventLinesKept) events_.pop_front();
}

}  // namespace cb
