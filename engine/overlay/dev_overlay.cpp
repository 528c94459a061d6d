/*
 * Holds the state behind the developer tools and turns control actions into changes to the scene,
 * the frame loop and the scene file. Edit writes a field and logs it in edited_;
 * SaveSelectedAsOverride turns the selected object's entries into new scene text and drops them
 * once that is written. Pausing and stepping work through the answer ShouldRunFrame gives the
 * loop. The scene is held by reference and used in the destructor, so it must outlive the overlay.
 */
#include "engine/overlay/dev_overlay.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "engine/core/scene.h"
#include "engine/overlay/engine_gizmos.h"
#include "engine/render/gizmo_channels.h"
#include "engine/scene/scene_loader.h"
#include "engine/scene/scene_override.h"

namespace cb {

DevOverlay::DevOverlay(Scene& scene) : scene_(scene) {
  scene_.SetFrameTimings(&timings_);
  AddEngineGizmoChannels(scene_.Service<GizmoChannels>());
}

DevOverlay::~DevOverlay() {
  // Detaches only its own timings: if the scene has since been given others, those stay.
  if (scene_.frameTimings() == &timings_) scene_.SetFrameTimings(nullptr);
}

bool DevOverlay::FollowLink(const FieldRow& row) {
  if (!row.link) return false;
  selected_ = row.link;
  return true;
}

bool DevOverlay::Edit(Component& component, const FieldRow& row, const FieldEdit& edit) {
  if (!EditField(row, edit)) return false;
  // A field is listed once per component however often it is edited, so unsavedEdits counts fields
  // and not edits.
  const bool known = std::any_of(edited_.begin(), edited_.end(), [&](const EditedField& e) {
    return e.component.get() == &component && e.field == row.field;
  });
  if (!known) edited_.push_back({component, row.field});
  return true;
}

void DevOverlay::SetSceneFile(std::filesystem::path file, FileWriter write) {
  sceneFile_ = std::move(file);
  writeSceneFile_ = std::move(write);
}

size_t DevOverlay::unsavedEdits() const {
  const SceneObject* o = selected();
  return static_cast<size_t>(std::count_if(edited_.begin(), edited_.end(), [o](const EditedField& e) {
    const Component* c = e.component.get();
    return o && c && &c->sceneObject() == o;
  }));
}

std::string DevOverlay::SaveSelectedAsOverride() {
  SceneObject* o = selected();
  if (!o) return "select an object first";
  if (unsavedEdits() == 0) return "no field of " + o->path() + " was changed here since the last save";
  if (sceneFile_.empty() || !writeSceneFile_) return "this run has no scene file to save into";
  std::ifstream in(sceneFile_, std::ios::binary);
  std::stringstream read;
  read << in.rdbuf();
  if (!in) return "cannot read the scene file " + sceneFile_.string() + "; check that it is still there";
  std::string text = read.str();

  // One component at a time, in the order first edited, each into the text the last one left.
  std::vector<const Component*> done;
  size_t fields = 0;
  try {
    for (const EditedField& e : edited_) {
      const Component* c = e.component.get();
      // Edits to A.x, B.y and A.z, in that order, give two rounds: A with x and z, then B with y.
      // The third entry is skipped because A is already in done.
      if (!c || &c->sceneObject() != o || std::find(done.begin(), done.end(), c) != done.end()) continue;
      std::vector<std::string> names;
      for (const EditedField& f : edited_)
        if (f.component.get() == c) names.push_back(f.field);
      text = OverrideFieldsInSceneText(text, sceneFile_.string(), *c, names);
      done.push_back(c);
      fields += names.size();
    }
    // Written once, after the text of every component is ready, so a throw while making an
    // override leaves the file untouched and the edits still listed as unsaved.
    writeSceneFile_(sceneFile_, text);
  } catch (const std::exception& e) {
    return e.what();
  }
  // Reached only when the write did not throw. Entries of destroyed components go too; edits to
  // other objects stay for their own save.
  std::erase_if(edited_, [o](const EditedField& e) {
    const Component* c = e.component.get();
    return !c || &c->sceneObject() == o;
  });
  return "saved " + std::to_string(fields) + (fields == 1 ? " field" : " fields") + " of " + o->path() + " into " +
         sceneFile_.string();
}

GizmoChannels& DevOverlay::channels() const { return scene_.Service<GizmoChannels>(); }

bool DevOverlay::ShouldRunFrame() {
  if (!paused_) return true;
  if (stepsPending_ == 0) {
    timings_.BeginFrame();  // a held turn gets a row of its own: only its drawing is timed
    return false;
  }
  // With two steps pending while paused, two calls return true and the third holds the frame.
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
