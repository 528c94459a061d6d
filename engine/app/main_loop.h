#pragma once
// The frame loop shared by every run. Each frame, in this order:
//   1. the input source pushes what happened since the last frame into the Input service;
//   2. Scene::RunFrame(frameTime): starts, physics steps, updates, routines, after-updates,
//      then the memory of destroyed objects is released (see engine/core/scene.h);
//   3. afterFrame, when set (the window draws the frame).
// Quit requests (the limit, a signal, the source) are honoured only between frames, so a
// frame always runs whole.
#include <functional>
#include <optional>

namespace cb {

class Scene;
class InputSource;

struct LoopOptions {
  float frameTime = 1.0f / 60.0f;  // seconds handed to every RunFrame
  // Stop after this many frames, or once the run time reaches this many seconds (the frame
  // whose end time reaches it is the last); neither: run until a quit request.
  std::optional<long long> frames;
  std::optional<double> seconds;
  // Sleep so that frames follow the wall clock at frameTime each (a game on screen);
  // headless runs go as fast as they can.
  bool realTime = false;
  // Called after every frame (a windowed run draws and shows it here); may be empty.
  std::function<void()> afterFrame;
};

enum class LoopEnd { Limit, QuitRequested, SourceQuit };

// Runs frames on `scene` until one of the ends. `source` may be null (no input).
// `quitRequested` is asked before every frame (may be empty).
LoopEnd RunMainLoop(Scene& scene, InputSource* source, const LoopOptions& options,
                    const std::function<bool()>& quitRequested = {});

}  // namespace cb
