/*
 * Gives an animation test a throwaway asset folder, a library over it and a scene with a small
 * rig, all ready once the constructor returns. A test writes its JSON into the folder first, loads
 * it through the library, then steps frames. Clip events reach the log by operation name and are
 * recorded with the frame they came in. The destructor deletes the folder.
 */
#include "anim_fixture.h"

#include <fstream>

#include <gtest/gtest.h>
#include <unistd.h>

#include "engine/anim/register.h"

namespace cb::test {

void EventLog::Describe(TypeBuilder<EventLog>& t) {
  t.Operation("Hit", &EventLog::Hit);
  t.Operation("Step", &EventLog::Step);
  t.Operation("Amount", &EventLog::Amount);
  t.Operation("SetLayerWeightOff", &EventLog::SetLayerWeightOff);
}

void EventLog::SetLayerWeightOff(int32_t layer) {
  Add("SetLayerWeightOff", layer);
  GetComponent<AnimationController>()->SetLayerWeight(layer, 0);
}

namespace {
// The name comes from the process and the running test, so this must be called inside a test, and
// two fixtures alive in one test would share the folder. What an earlier one left there is wiped
// first.
std::filesystem::path FreshFolder() {
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  // The process id keeps two test runs at once (two presets, two checkouts) apart.
  auto dir = std::filesystem::temp_directory_path() /
             ("cagebreak_anim_" + std::to_string(::getpid()) + "_" +
              std::string(info->test_suite_name()) + "_" + info->name());
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir;
}
}  // namespace

// Members initialise in declaration order: the folder exists before the library takes it, and the
// library before the scene gets its address.
AnimFixture::AnimFixture()
    : root(FreshFolder()), assets(root), scene(Scene::Options{1, false, &assets}) {
  RegisterAnimAssets(assets);
  rig = &scene.CreateObject("Rig");
  arm = &scene.CreateObject("Arm", rig);
  hand = &scene.CreateObject("Hand", arm);
  leg = &scene.CreateObject("Leg", rig);
  leg->transform().SetLocalPosition({0, -1, 0});
  log = &rig->AddComponent<EventLog>();
}

AnimFixture::~AnimFixture() { std::filesystem::remove_all(root); }

void AnimFixture::Write(const std::string& path, const std::string& text) {
  auto file = root / path;
  std::filesystem::create_directories(file.parent_path());
  // The unnamed stream closes at the end of this statement, so the text is written out before a
  // load follows.
  std::ofstream(file) << text;
}

void AnimFixture::WriteStillClip(const std::string& file, const std::string& path, Vec3 p, float length,
                                 bool loop) {
  auto n = [](float v) { return std::to_string(v); };
  Write(file, "{\"length\": " + n(length) + ", \"loop\": " + (loop ? "true" : "false") +
                  ", \"curves\": [{\"path\": \"" + path + "\", \"position\": [[0, " + n(p.x) + ", " +
                  n(p.y) + ", " + n(p.z) + "]]}]}");
}

AnimationController& AnimFixture::Controller(const std::string& json) {
  Write("controller.json", json);
  auto& c = rig->AddComponent<AnimationController>();
  c.controller = assets.Load<AnimationControllerAsset>("controller.json");
  return c;
}

void AnimFixture::Run(int frames, float dt) {
  for (int i = 0; i < frames; ++i) scene.RunFrame(dt);
}

}  // namespace cb::test
