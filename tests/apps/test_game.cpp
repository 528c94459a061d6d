// cagebreak_test_game: the real app (engine/app's RunApp) with two small components that use
// the scene's random numbers, the input and the store, so that tests of whole runs can see
// determinism, scripted input and the quit path at work before the game's own components exist.
#include "engine/app/prefs_service.h"
#include "engine/app/run_app.h"
#include "engine/core/component.h"
#include "engine/core/scene.h"
#include "engine/input/input.h"
#include "engine/scene/register.h"
#include "engine/store/prefs_store.h"

namespace cb {
namespace {

// Walks at random; counts pointer presses; E slows time down, R restores it.
class Wanderer : public Component {
  CB_COMPONENT(Wanderer, Component)
 public:
  float speed = 1;
  int32_t steps = 0;
  int32_t presses = 0;
  int32_t slowMotionKeys = 0;

  void Update() override {
    Random& random = scene().random();
    const Vec3 step(random.Range(-1.0f, 1.0f), 0, random.Range(-1.0f, 1.0f));
    transform().SetLocalPosition(transform().localPosition() + step * (speed * scene().time().deltaTime()));
    ++steps;
    const Input& input = scene().Service<Input>();
    if (input.PointerDown()) ++presses;
    if (input.KeyDown(Key::E)) {
      ++slowMotionKeys;
      scene().time().SetTimeScale(0.1f);
    }
    if (input.KeyDown(Key::R)) scene().time().SetTimeScale(1);
  }
};
void Wanderer::Describe(TypeBuilder<Wanderer>& t) {
  t.Field("speed", &Wanderer::speed);
  t.Field("steps", &Wanderer::steps);
  t.Field("presses", &Wanderer::presses);
  t.Field("slowMotionKeys", &Wanderer::slowMotionKeys);
}

// At quit, writes the frame count into the store.
class QuitSaver : public Component {
  CB_COMPONENT(QuitSaver, Component)
 public:
  void OnApplicationQuit() override {
    scene().Service<PrefsService>().store().SetInt("quitFrame", static_cast<int32_t>(scene().time().frameCount()));
  }
};
void QuitSaver::Describe(TypeBuilder<QuitSaver>&) {}

}  // namespace
}  // namespace cb

int main(int argc, char** argv) {
  cb::AppHooks hooks;
  hooks.registerTypes = [](cb::TypeRegistry& r) {
    r.Add<cb::Wanderer>();
    r.Add<cb::QuitSaver>();
  };
  hooks.registerAssets = [](cb::AssetLibrary& assets, const cb::TypeRegistry& types) {
    cb::RegisterSceneAssets(assets, types);
  };
  return cb::RunApp(argc, argv, hooks);
}
