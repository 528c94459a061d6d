#pragma once
// The developer overlay's model: what it shows and what its controls do, with no drawing, so
// it runs (and is tested) headless. `--dev` makes one for the run; F1 shows and hides it.
// Without --dev nothing of it exists: no timings are taken and no channel is drawn.
//
// It knows the scene through reflection and services only: the tree and the selected
// object's fields, the debug-drawing channels (GizmoChannels), frame timings by phase,
// counts the services report, the tail of the event log, and the game clock's controls.
#include <deque>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/frame_timings.h"
#include "engine/core/ref.h"
#include "engine/overlay/field_rows.h"
#include "engine/overlay/scene_tree.h"

namespace cb {

class GizmoChannels;

class DevOverlay {
 public:
  static constexpr size_t kEventLinesKept = 12;
  static constexpr size_t kTimedFrames = 240;  // four seconds at 60 frames a second

  // Attaches frame timings to the scene and adds the engine's debug-drawing channels.
  explicit DevOverlay(Scene& scene);
  ~DevOverlay();
  DevOverlay(const DevOverlay&) = delete;
  DevOverlay& operator=(const DevOverlay&) = delete;

  Scene& scene() const { return scene_; }
  bool visible() const { return visible_; }
  void SetVisible(bool on) { visible_ = on; }
  void ToggleVisible() { visible_ = !visible_; }

  // Tree and selection --------------------------------------------------------------------
  TreeFilter filter;
  std::vector<TreeRow> Tree() const { return BuildTree(scene_, filter); }
  void Select(SceneObject* object) { selected_ = object; }
  // Null when nothing is selected or the selection was destroyed.
  SceneObject* selected() const { return selected_.get(); }
  // Selects what a reference row names; false (selection kept) when it names nothing live.
  bool FollowLink(const FieldRow& row);

  // Edits and keeping them ----------------------------------------------------------------------
  // Writes `edit` into a row of `component` (EditField) and remembers the row's field, so that
  // a save writes what was changed here and nothing the game itself changed.
  bool Edit(Component& component, const FieldRow& row, const FieldEdit& edit);
  // Where a save goes: the scene file the run loaded, written whole by `write` (which throws
  // std::runtime_error naming the file when it cannot). Nothing else is ever written.
  using FileWriter = std::function<void(const std::filesystem::path&, std::string_view)>;
  void SetSceneFile(std::filesystem::path file, FileWriter write);
  // Fields of the selected object edited and not yet saved.
  size_t unsavedEdits() const;
  // Writes them into the scene file as an override (engine/scene/scene_override.h) and
  // returns what to show: what was saved, or why nothing was (the file is then unchanged).
  std::string SaveSelectedAsOverride();

  // Debug drawing ------------------------------------------------------------------------------
  GizmoChannels& channels() const;

  // Time --------------------------------------------------------------------------------------
  // While paused the loop runs no scene frame (the window still draws); a step lets exactly
  // one through. The time scale is the scene's own, the one the game's keys change too.
  bool paused() const { return paused_; }
  void SetPaused(bool on) { paused_ = on; }
  void StepOneFrame() { stepsPending_ += 1; }
  // Asked by the loop before each frame; a pending step is used up. A held turn opens a
  // timings row of its own, so the graph goes on and a paused frame's drawing is not added
  // to the last frame that ran.
  bool ShouldRunFrame();
  float timeScale() const;
  void SetTimeScale(float scale);

  // Figures ------------------------------------------------------------------------------------
  const FrameTimings& timings() const { return timings_; }
  FrameTimings& timings() { return timings_; }
  // Objects, components, routines, then what each service reports (bodies, agents, ...).
  std::vector<std::pair<std::string, size_t>> Counts() const;
  // The event log's last lines, oldest first.
  void NoteEvent(std::string line);
  const std::deque<std::string>& eventTail() const { return events_; }

 private:
  Scene& scene_;
  bool visible_ = true;
  Ref<SceneObject> selected_;
  bool paused_ = false;
  int stepsPending_ = 0;
  FrameTimings timings_{kTimedFrames};
  std::deque<std::string> events_;
  struct EditedField {
    Ref<Component> component;
    std::string field;
  };
  std::vector<EditedField> edited_;
  std::filesystem::path sceneFile_;
  FileWriter writeSceneFile_;
};

}  // namespace cb
