/*
 * Draws the developer overlay as three Dear ImGui windows and decides which SDL events it keeps
 * from the game. The constructor creates the ImGui context and its SDL and OpenGL backends, Draw
 * runs one whole ImGui frame, and the destructor takes everything down in reverse. The windows
 * read their data from DevOverlay afresh in each frame and hand changes back through its methods;
 * the filter texts are edited in place, and the last save message lives in Backend. While the
 * overlay is hidden, Draw returns at once and HandleEvent reacts to F1 alone.
 */
#include "engine/overlay/overlay_view.h"

#include <SDL.h>
#include <imgui.h>
#include <imgui_stdlib.h>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>

#include <algorithm>
#include <cstdio>
#include <stdexcept>
#include <string>

#include "engine/core/scene.h"
#include "engine/overlay/dev_overlay.h"
#include "engine/render/gizmo_channels.h"
#include "engine/render/window.h"

namespace cb {

// Defined here so that the header needs no Dear ImGui; the browser build defines its own, empty
// one. The destructor of OverlayView must stay in a file where this type is complete, because
// unique_ptr deletes it there.
struct OverlayView::Backend {
  ImGuiContext* context = nullptr;
  std::string saveMessage;  // what the last save did, shown under its button
};

namespace {

const ImVec4 kGrey{0.6f, 0.6f, 0.6f, 1};

// The inputs write straight into the overlay's filter strings, ahead of the Tree() call below.
// Text after "##" in a label is an ImGui id and is not shown.
void DrawTree(DevOverlay& overlay) {
  ImGui::SetNextItemWidth(120);
  ImGui::InputTextWithHint("##name", "name", &overlay.filter.name);
  ImGui::SameLine();
  ImGui::SetNextItemWidth(100);
  ImGui::InputTextWithHint("##tag", "tag", &overlay.filter.tag);
  ImGui::SameLine();
  ImGui::SetNextItemWidth(140);
  ImGui::InputTextWithHint("##type", "component type", &overlay.filter.componentType);
  // A child region scrolls on its own, so the filter boxes stay in place above a long tree.
  ImGui::BeginChild("tree");
  const SceneObject* selected = overlay.selected();
  for (const TreeRow& row : overlay.Tree()) {
    SceneObject* o = row.object.get();
    // Skipped before PushID, so the push and pop calls below stay paired.
    if (!o) continue;
    // Objects may share a name, and ImGui tells widgets apart by label; the object's index keeps
    // their ids distinct.
    ImGui::PushID(static_cast<int>(o->id().index));
    // ImGui takes an indent of 0 as "use the default spacing", hence the extra 1: depth 0 gives 1
    // and depth 2 gives 25. Unindent must be given the same amount.
    ImGui::Indent(static_cast<float>(row.depth) * 12 + 1);
    // Kept in a variable so that the push and the pop agree even if selecting the object changes
    // its state in between.
    const bool dim = !row.match || !o->activeInHierarchy();
    if (dim) ImGui::PushStyleColor(ImGuiCol_Text, kGrey);
    if (ImGui::Selectable(o->name().c_str(), o == selected)) overlay.Select(o);
    if (dim) ImGui::PopStyleColor();
    ImGui::Unindent(static_cast<float>(row.depth) * 12 + 1);
    ImGui::PopID();
  }
  ImGui::EndChild();
}

// One editable row; the widget edits a copy and the overlay writes it through reflection.
void DrawEditor(DevOverlay& overlay, Component& component, const FieldRow& row) {
  // The same id serves all rows because DrawInspector pushes a component id and a row id around
  // this call.
  const char* id = "##value";
  switch (row.type->kind) {
    case FieldKind::Bool: {
      bool v = *static_cast<bool*>(row.value);
      if (ImGui::Checkbox(id, &v)) overlay.Edit(component, row, v);
      break;
    }
    case FieldKind::Int: {
      int v = *static_cast<int32_t*>(row.value);
      if (ImGui::DragInt(id, &v)) overlay.Edit(component, row, static_cast<double>(v));
      break;
    }
    case FieldKind::Float: {
      float v = *static_cast<float*>(row.value);
      // A minimum and maximum of 0 mean no limits to ImGui.
      if (ImGui::DragFloat(id, &v, 0.01f, 0, 0, "%.3f")) overlay.Edit(component, row, static_cast<double>(v));
      break;
    }
    case FieldKind::LayerMask: {
      // All 32 bits survive the trip through double, which is exact for integers up to 2^53.
      unsigned v = static_cast<LayerMask*>(row.value)->bits;
      if (ImGui::InputScalar(id, ImGuiDataType_U32, &v, nullptr, nullptr, "%08X", ImGuiInputTextFlags_CharsHexadecimal))
        overlay.Edit(component, row, static_cast<double>(v));
      break;
    }
    case FieldKind::Vec2: {
      Vec2 v = *static_cast<Vec2*>(row.value);
      // ImGui gets a pointer to the first float and treats it as an array, so the members must
      // stay adjacent and in this order; the Vec3 and Color cases rely on the same.
      if (ImGui::DragFloat2(id, &v.x, 0.01f)) overlay.Edit(component, row, v);
      break;
    }
    case FieldKind::Vec3: {
      Vec3 v = *static_cast<Vec3*>(row.value);
      if (ImGui::DragFloat3(id, &v.x, 0.01f)) overlay.Edit(component, row, v);
      break;
    }
    case FieldKind::Color: {
      Color c = *static_cast<Color*>(row.value);
      if (ImGui::ColorEdit4(id, &c.r, ImGuiColorEditFlags_Float)) overlay.Edit(component, row, c);
      break;
    }
    case FieldKind::Enum: {
      // `row.text` is the value's name, so it serves as the preview and marks the current entry. A
      // value without a name shows its number and no entry is marked.
      if (ImGui::BeginCombo(id, row.text.c_str())) {
        for (const auto& [name, value] : row.type->enumInfo->values)
          if (ImGui::Selectable(name.c_str(), name == row.text)) overlay.Edit(component, row, name);
        ImGui::EndCombo();
      }
      break;
    }
    default: ImGui::TextUnformatted(row.text.c_str());
  }
}

void DrawInspector(DevOverlay& overlay, std::string& saveMessage) {
  SceneObject* o = overlay.selected();
  if (!o) {
    ImGui::TextDisabled("select an object in the scene tree");
    return;
  }
  ImGui::TextUnformatted(o->path().c_str());
  ImGui::Text("tag %s, layer %d%s", o->tag().c_str(), o->layer(), o->activeInHierarchy() ? "" : ", inactive");
  const size_t unsaved = overlay.unsavedEdits();
  // EndDisabled has to follow whether or not the condition held.
  ImGui::BeginDisabled(unsaved == 0);
  if (ImGui::SmallButton("save the selected object's fields as a scene override"))
    saveMessage = overlay.SaveSelectedAsOverride();
  ImGui::EndDisabled();
  // Passed through "%s" so that a percent sign in the message is not read as a format.
  if (!saveMessage.empty()) ImGui::TextWrapped("%s", saveMessage.c_str());
  int index = 0;
  for (const auto& c : o->components()) {
    if (c->destroyed()) continue;
    // Two components of one type have the same header text; the index keeps their ids apart.
    ImGui::PushID(index++);
    if (ImGui::CollapsingHeader(c->type().name.c_str(), ImGuiTreeNodeFlags_DefaultOpen)) {
      int rowIndex = 0;
      for (const FieldRow& row : ReflectFields(*c)) {
        ImGui::PushID(rowIndex++);
        ImGui::Indent(static_cast<float>(row.depth) * 12 + 1);
        ImGui::AlignTextToFramePadding();
        ImGui::TextUnformatted(row.label.c_str());
        // Values line up at 150 pixels; only for deeply nested rows, whose own indent plus 8 goes
        // past that, does the column move right.
        ImGui::SameLine(std::max(150.0f, ImGui::GetCursorPosX() + 8));
        ImGui::SetNextItemWidth(-1);
        // A reference that names no live object has no link and is not editable, so it ends up as
        // plain text.
        if (row.link) {
          if (ImGui::SmallButton(row.text.c_str())) {
            // The early return has to undo what this pass opened: the row's id, its indent and the
            // component's id.
            overlay.FollowLink(row);
            ImGui::PopID();
            ImGui::Unindent(static_cast<float>(row.depth) * 12 + 1);
            ImGui::PopID();
            return;  // the rows belong to the object no longer selected
          }
        } else if (row.editable()) {
          DrawEditor(overlay, *c, row);
        } else {
          ImGui::TextUnformatted(row.text.c_str());
        }
        ImGui::Unindent(static_cast<float>(row.depth) * 12 + 1);
        ImGui::PopID();
      }
    }
    ImGui::PopID();
  }
}

void DrawTools(DevOverlay& overlay) {
  // Time.
  bool paused = overlay.paused();
  if (ImGui::Checkbox("pause", &paused)) overlay.SetPaused(paused);
  ImGui::SameLine();
  // Pausing comes first, so pressing this while the game runs also leaves it paused.
  if (ImGui::Button("step one frame")) {
    overlay.SetPaused(true);
    overlay.StepOneFrame();
  }
  ImGui::SameLine();
  float scale = overlay.timeScale();
  ImGui::SetNextItemWidth(-1);
  if (ImGui::SliderFloat("##scale", &scale, 0, 4, "time scale %.2f")) overlay.SetTimeScale(scale);

  // Debug drawing.
  for (const GizmoChannels::Channel& c : overlay.channels().channels()) {
    bool on = c.on;
    if (ImGui::Checkbox(c.name.c_str(), &on)) overlay.channels().Set(c.name, on);
  }

  // Frame timings by phase over the frames kept.
  const FrameTimings& t = overlay.timings();
  // Guards series.back() below, which needs at least one sample.
  if (t.frames() > 0) {
    for (size_t p = 0; p < kFramePhaseCount; ++p) {
      const auto phase = static_cast<FramePhase>(p);
      const std::vector<float> series = t.Series(phase);
      char label[48];
      std::snprintf(label, sizeof label, "%s %.2f ms", FramePhaseName(phase), series.back());
      ImGui::PushID(static_cast<int>(p));
      // FLT_MAX as the upper bound lets ImGui fit each graph to its own largest sample, so heights
      // cannot be compared between phases.
      ImGui::PlotLines("##phase", series.data(), static_cast<int>(series.size()), 0, nullptr, 0, FLT_MAX,
                       ImVec2(200, 22));
      ImGui::PopID();
      ImGui::SameLine();
      ImGui::TextUnformatted(label);
    }
  }

  // Counts.
  std::string counts;
  for (const auto& [name, n] : overlay.Counts()) {
    if (!counts.empty()) counts += ", ";
    counts += name + " " + std::to_string(n);
  }
  ImGui::TextWrapped("%s", counts.c_str());

  // The event log's tail.
  ImGui::Separator();
  for (const std::string& line : overlay.eventTail()) ImGui::TextWrapped("%s", line.c_str());
}

}  // namespace

// The context comes first because both backends attach to the current one. If either fails to
// start, the constructor throws.
OverlayView::OverlayView(Window& window, DevOverlay& overlay) : backend_(std::make_unique<Backend>()), overlay_(overlay) {
  IMGUI_CHECKVERSION();
  backend_->context = ImGui::CreateContext();
  ImGuiIO& io = ImGui::GetIO();
  io.IniFilename = nullptr;  // window places are not saved between runs
  ImGui::StyleColorsDark();
  ImGui::GetStyle().Alpha = 0.92f;
  if (!ImGui_ImplSDL2_InitForOpenGL(window.sdl(), SDL_GL_GetCurrentContext()) ||
      !ImGui_ImplOpenGL3_Init("#version 330 core")) {
    // A constructor that throws gets no destructor call, so the context is destroyed by hand.
    ImGui::DestroyContext(backend_->context);
    throw std::runtime_error("--dev: the developer overlay could not start on this window's OpenGL context");
  }
}

// The backends keep their state in the ImGui context and the OpenGL one deletes GL objects, so
// both contexts must still exist when they shut down.
OverlayView::~OverlayView() {
  ImGui_ImplOpenGL3_Shutdown();
  ImGui_ImplSDL2_Shutdown();
  ImGui::DestroyContext(backend_->context);
}

bool OverlayView::HandleEvent(const SDL_Event& event) {
  // Ignoring repeats keeps a held F1 from flipping the overlay on and off.
  if (event.type == SDL_KEYDOWN && event.key.keysym.scancode == SDL_SCANCODE_F1 && !event.key.repeat) {
    overlay_.ToggleVisible();
    return true;
  }
  if (!overlay_.visible()) return false;
  // ImGui is fed before it is asked. Its WantCapture flags are worked out in NewFrame, so the
  // answer reflects the last frame drawn.
  ImGui_ImplSDL2_ProcessEvent(&event);
  const ImGuiIO& io = ImGui::GetIO();
  switch (event.type) {
    case SDL_MOUSEBUTTONDOWN: case SDL_MOUSEBUTTONUP: case SDL_MOUSEMOTION: case SDL_MOUSEWHEEL:
      return io.WantCaptureMouse;
    case SDL_KEYDOWN: case SDL_KEYUP: case SDL_TEXTINPUT:
      return io.WantCaptureKeyboard;
    default:
      return false;
  }
}

void OverlayView::Draw() {
  if (!overlay_.visible()) return;
  // The backends go before ImGui::NewFrame because they supply the display size, elapsed time and
  // input it works from.
  ImGui_ImplOpenGL3_NewFrame();
  ImGui_ImplSDL2_NewFrame();
  ImGui::NewFrame();
  const ImVec2 screen = ImGui::GetIO().DisplaySize;
  const float width = std::min(screen.x, 520.0f);
  // Once means a starting place only, after which the user may move the window. The three windows
  // stack to the full height: on a 1080 pixel screen they start at 0, 324 and 702.
  ImGui::SetNextWindowPos(ImVec2(0, 0), ImGuiCond_Once);
  ImGui::SetNextWindowSize(ImVec2(width, screen.y * 0.30f), ImGuiCond_Once);
  // Begin returns false for a collapsed window, which skips the contents, but End must be called
  // either way.
  if (ImGui::Begin("Scene")) DrawTree(overlay_);
  ImGui::End();
  ImGui::SetNextWindowPos(ImVec2(0, screen.y * 0.30f), ImGuiCond_Once);
  ImGui::SetNextWindowSize(ImVec2(width, screen.y * 0.35f), ImGuiCond_Once);
  if (ImGui::Begin("Inspector")) DrawInspector(overlay_, backend_->saveMessage);
  ImGui::End();
  ImGui::SetNextWindowPos(ImVec2(0, screen.y * 0.65f), ImGuiCond_Once);
  ImGui::SetNextWindowSize(ImVec2(width, screen.y * 0.35f), ImGuiCond_Once);
  if (ImGui::Begin("Frame, drawing and time")) DrawTools(overlay_);
  ImGui::End();
  ImGui::Render();
  ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

}  // namespace cb
