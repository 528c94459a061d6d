// Blend trees and layers: child weights at sample points, masks, override and additive layers.
#include <gtest/gtest.h>

#include "anim_fixture.h"
#include "engine/anim/blend_weights.h"

namespace cb::test {
namespace {

TEST(BlendWeights, OneDimensionalAtSamplePoints) {
  const std::vector<float> thresholds{0, 0.5f, 1};
  struct Case {
    float x;
    std::vector<float> expected;
  };
  for (const Case& c : {Case{-1, {1, 0, 0}}, Case{0, {1, 0, 0}}, Case{0.25f, {0.5f, 0.5f, 0}},
                        Case{0.5f, {0, 1, 0}}, Case{0.875f, {0, 0.25f, 0.75f}}, Case{4, {0, 0, 1}}}) {
    std::vector<float> w;
    BlendWeights1D(thresholds, c.x, w);
    ASSERT_EQ(w.size(), 3u);
    for (size_t i = 0; i < 3; ++i) EXPECT_NEAR(w[i], c.expected[i], 1e-6f) << "x " << c.x << " child " << i;
  }
}

TEST(BlendWeights, TwoDimensionalAtSamplePoints) {
  // Idle in the middle, forward, back, right and left around it: the locomotion layout.
  const std::vector<Vec2> points{{0, 0}, {0, 1}, {0, -1}, {1, 0}, {-1, 0}};
  struct Case {
    Vec2 p;
    std::vector<float> expected;
  };
  const float third = 1.0f / 3;
  for (const Case& c : {Case{{0, 0}, {1, 0, 0, 0, 0}}, Case{{0, 1}, {0, 1, 0, 0, 0}},
                        Case{{0.5f, 0}, {0.5f, 0, 0, 0.5f, 0}}, Case{{0, -0.25f}, {0.75f, 0, 0.25f, 0, 0}},
                        Case{{0.5f, 0.5f}, {third, third, 0, third, 0}}, Case{{3, 0}, {0, 0, 0, 1, 0}}}) {
    std::vector<float> w;
    BlendWeights2D(points, c.p, w);
    float sum = 0;
    for (size_t i = 0; i < w.size(); ++i) {
      EXPECT_NEAR(w[i], c.expected[i], 1e-5f) << "(" << c.p.x << ", " << c.p.y << ") child " << i;
      sum += w[i];
    }
    EXPECT_NEAR(sum, 1, 1e-5f);
  }
}

// Lokomotion (1-D on Speed: idle arm at the origin, run at z 2) and Strafe (2-D on the
// direction: forward z 2, back z -2, right x 2, left x -2), switched by Targetted; the switch
// to Strafe crossfades over `fade` seconds.
AnimationController& LocomotionRig(AnimFixture& f, const std::string& fade = "0") {
  f.WriteStillClip("idle.json", "Arm", {0, 0, 0});
  f.WriteStillClip("run.json", "Arm", {0, 0, 2});
  f.WriteStillClip("back.json", "Arm", {0, 0, -2});
  f.WriteStillClip("right.json", "Arm", {2, 0, 0});
  f.WriteStillClip("left.json", "Arm", {-2, 0, 0});
  return f.Controller(R"({
    "parameters": [{"name": "Speed", "type": "float"}, {"name": "Targetted", "type": "bool"},
                   {"name": "directionX", "type": "float"}, {"name": "directionY", "type": "float"}],
    "layers": [{"name": "Base", "states": [
      {"name": "Lokomotion", "blend1d": {"parameter": "Speed", "children": [
        {"clip": "idle.json", "threshold": 0}, {"clip": "run.json", "threshold": 1}]}},
      {"name": "Strafe", "blend2d": {"parameters": ["directionX", "directionY"], "children": [
        {"clip": "idle.json", "position": [0, 0]}, {"clip": "run.json", "position": [0, 1]},
        {"clip": "back.json", "position": [0, -1]}, {"clip": "right.json", "position": [1, 0]},
        {"clip": "left.json", "position": [-1, 0]}]}}],
      "transitions": [
        {"from": "Lokomotion", "to": "Strafe", "when": [["Targetted", "true"]], "duration": )" + fade + R"(},
        {"from": "Strafe", "to": "Lokomotion", "when": [["Targetted", "false"]]}]}]})");
}

TEST(BlendTrees, LocomotionPoseFollowsSpeedAndDirection) {
  AnimFixture f;
  auto& c = LocomotionRig(f);
  c.SetFloat("Speed", 0.3f);
  f.Run(1);
  EXPECT_NEAR(f.ArmPosition().z, 0.6f, 1e-5f);
  c.SetFloat("Speed", 1.5f);
  f.Run(1);
  EXPECT_NEAR(f.ArmPosition().z, 2, 1e-5f);

  c.SetBool("Targetted", true);
  c.SetFloat("directionX", -0.5f);
  c.SetFloat("directionY", 0);
  f.Run(1);
  EXPECT_EQ(c.currentStateName(), "Strafe");
  EXPECT_NEAR(f.ArmPosition().x, -1, 1e-5f);
  EXPECT_NEAR(f.ArmPosition().z, 0, 1e-5f);
  c.SetFloat("directionX", 0.5f);
  c.SetFloat("directionY", 0.5f);
  f.Run(1);
  EXPECT_NEAR(f.ArmPosition().x, 2.0f / 3, 1e-5f);
  EXPECT_NEAR(f.ArmPosition().z, 2.0f / 3, 1e-5f);
}

TEST(BlendTrees, CrossfadeBetweenTreesMixesEachWithItsOwnWeights) {
  AnimFixture f;
  auto& c = LocomotionRig(f, "0.4");
  c.SetFloat("Speed", 0.3f);
  c.SetFloat("directionX", -0.5f);
  f.Run(1);
  c.SetBool("Targetted", true);
  f.Run(1);  // the fade starts: all Lokomotion still
  EXPECT_TRUE(c.IsInTransition());
  EXPECT_NEAR(f.ArmPosition().z, 0.6f, 1e-5f);
  EXPECT_NEAR(f.ArmPosition().x, 0, 1e-5f);
  f.Run(2);  // halfway: Lokomotion's z 0.6 and Strafe's x -1, half each
  EXPECT_NEAR(f.ArmPosition().z, 0.3f, 1e-5f);
  EXPECT_NEAR(f.ArmPosition().x, -0.5f, 1e-5f);
  c.SetFloat("Speed", 1);  // read by the fading tree while the fade lasts
  f.Run(1);
  EXPECT_NEAR(f.ArmPosition().z, 0.5f, 1e-5f);
  EXPECT_NEAR(f.ArmPosition().x, -0.75f, 1e-5f);
}

TEST(BlendTrees, ChildrenShareNormalisedTime) {
  AnimFixture f;
  // A 1 s and a 3 s clip that both move the arm from x 0 to x 1 over their length.
  f.Write("walk.json", R"({"length": 1, "curves": [{"path": "Arm", "position": [[0, 0,0,0], [1, 1,0,0]]}]})");
  f.Write("run.json", R"({"length": 3, "curves": [{"path": "Arm", "position": [[0, 0,0,0], [3, 1,0,0]]}]})");
  auto& c = f.Controller(R"({"parameters": [{"name": "Speed", "type": "float", "default": 0.5}],
    "layers": [{"name": "Base", "states": [{"name": "Move", "blend1d": {"parameter": "Speed", "children": [
      {"clip": "walk.json", "threshold": 0}, {"clip": "run.json", "threshold": 1}]}}]}]})");
  f.Run(5);  // 0.5 s of a blended 2 s pass
  EXPECT_NEAR(c.currentStateNormalizedTime(), 0.25f, 1e-5f);
  EXPECT_NEAR(f.ArmPosition().x, 0.25f, 1e-5f) << "both children a quarter through";
}

class Layers : public ::testing::Test {
 protected:
  // Base: idle (arm at x 1, leg at y -1); layer 1 over the arm only, from an empty state to
  // Aim (arm x 3, leg y 5 that the mask keeps out).
  AnimationController& Make(const char* blending) {
    f.Write("idle.json", R"({"length": 1, "curves": [{"path": "Arm", "position": [[0, 1,0,0]]},
                                                     {"path": "Leg", "position": [[0, 0,-1,0]]}]})");
    f.Write("aim.json", R"({"length": 1, "curves": [
      {"path": "Arm", "position": [[0, 0,0,0], [1, 4,0,0]], "rotation": [[0, 0,0,0], [1, 0,90,0]]},
      {"path": "Leg", "position": [[0, 0,5,0]]}]})");
    return f.Controller(std::string(R"({"parameters": [{"name": "Aim", "type": "trigger"}],
      "layers": [{"name": "Base", "states": [{"name": "Idle", "clip": "idle.json"}]},
                 {"name": "Upper", "weight": 0, "blending": ")") + blending + R"(", "mask": ["Arm"],
                  "states": [{"name": "Empty"}, {"name": "Aim", "clip": "aim.json"}],
                  "transitions": [{"from": "any", "to": "Aim", "when": [["Aim"]]}]}]})");
  }
  AnimFixture f;
};

TEST_F(Layers, OverrideLayerBlendsByItsWeightWithinItsMask) {
  auto& c = Make("override");
  EXPECT_EQ(c.layerCount(), 2);
  EXPECT_EQ(c.GetLayerWeight(1), 0);
  c.SetTrigger("Aim");
  f.Run(1);  // Aim at its start: arm x 0
  EXPECT_EQ(f.ArmPosition().x, 1) << "weight 0: the base pose";
  struct Case {
    float weight;
    float armX;
  };
  c.Play("Aim", 1, 0.5f);  // arm x 2 and a 45 degree turn at the sample point
  for (Case k : {Case{0, 1}, Case{0.5f, 1.5f}, Case{1, 2}, Case{7, 2}}) {
    c.SetLayerWeight(1, k.weight);
    c.Play("Aim", 1, 0.5f);
    f.Run(1, 0);
    EXPECT_NEAR(f.ArmPosition().x, k.armX, 1e-5f) << "weight " << k.weight;
    EXPECT_EQ(f.leg->transform().localPosition().y, -1) << "the mask keeps the leg out";
  }
  EXPECT_EQ(c.GetLayerWeight(1), 1) << "clamped";
  EXPECT_NEAR(Angle(f.arm->transform().localRotation(), Quat::Euler(0, 45, 0)), 0, 0.01f);
}

TEST_F(Layers, AdditiveLayerAddsItsChangeFromTheFirstKey) {
  auto& c = Make("additive");
  c.SetLayerWeight(1, 0.5f);
  c.Play("Aim", 1, 0.5f);
  f.Run(1, 0);
  // Base x 1, plus half of the layer's change (2 from its first key).
  EXPECT_NEAR(f.ArmPosition().x, 2, 1e-5f);
  EXPECT_NEAR(Angle(f.arm->transform().localRotation(), Quat::Euler(0, 22.5f, 0)), 0, 0.01f);
}

TEST_F(Layers, ChannelsNoStateMovesReturnToTheirRestPose) {
  f.hand->transform().SetLocalPosition({0, 7, 0});
  f.Write("wave.json", R"({"length": 1, "curves": [{"path": "Arm/Hand", "position": [[0, 0,9,0]]}]})");
  f.WriteStillClip("still.json", "Arm", {0, 0, 0});
  auto& c = f.Controller(R"({"layers": [{"name": "Base", "states": [
    {"name": "Wave", "clip": "wave.json"}, {"name": "Still", "clip": "still.json"}]}]})");
  f.Run(1);
  EXPECT_EQ(f.hand->transform().localPosition().y, 9);
  c.Play("Still");
  f.Run(1);
  EXPECT_EQ(f.hand->transform().localPosition().y, 7);
}

// Rigs of one layout share what their bindings have in common; a rig whose bones rest
// elsewhere, or that lacks a bone, must still go back to its own rest pose.
TEST_F(Layers, RigsOfOneLayoutEachReturnToTheirOwnRestPose) {
  f.Write("wave.json", R"({"length": 1, "curves": [{"path": "Arm/Hand", "position": [[0, 0,9,0]]}]})");
  f.WriteStillClip("still.json", "Arm", {0, 0, 0});
  const char* layout = R"({"layers": [{"name": "Base", "states": [
    {"name": "Wave", "clip": "wave.json"}, {"name": "Still", "clip": "still.json"}]}]})";
  f.hand->transform().SetLocalPosition({0, 7, 0});
  auto& first = f.Controller(layout);
  struct Rig {
    bool hasHand;
    float handRest;
  };
  std::vector<std::pair<AnimationController*, SceneObject*>> rigs;
  for (Rig r : {Rig{true, 7}, Rig{true, 5}, Rig{false, 0}}) {
    SceneObject& root = f.scene.CreateObject("Rig");
    SceneObject& arm = f.scene.CreateObject("Arm", &root);
    SceneObject* hand = r.hasHand ? &f.scene.CreateObject("Hand", &arm) : nullptr;
    if (hand) hand->transform().SetLocalPosition({0, r.handRest, 0});
    auto& c = root.AddComponent<AnimationController>();
    c.controller = first.controller;
    rigs.emplace_back(&c, hand);
  }
  f.Run(1);
  for (auto& [c, hand] : rigs)
    if (hand) EXPECT_EQ(hand->transform().localPosition().y, 9);
  first.Play("Still");
  for (auto& [c, hand] : rigs) c->Play("Still");
  f.Run(1);
  EXPECT_EQ(f.hand->transform().localPosition().y, 7);
  EXPECT_EQ(rigs[0].second->transform().localPosition().y, 7);
  EXPECT_EQ(rigs[1].second->transform().localPosition().y, 5) << "its own rest, not the first rig's";
}

// Still clips (one key per curve) over an override layer whose still Raise lifts the arm: the
// pose a frame repeats is mixed once, yet any change of state, fade or weight shows at once.
TEST(StillPoses, FollowEveryChangeOfStateFadeAndWeightAndAreWrittenEveryFrame) {
  AnimFixture f;
  f.WriteStillClip("idle.json", "Arm", {0, 0, 0});
  f.WriteStillClip("run.json", "Arm", {1, 0, 0});
  f.WriteStillClip("raise.json", "Arm", {0, 3, 0});
  auto& c = f.Controller(R"({"parameters": [{"name": "Running", "type": "bool"}],
    "layers": [{"name": "Base", "states": [{"name": "Idle", "clip": "idle.json"}, {"name": "Run", "clip": "run.json"}],
                "transitions": [{"from": "Idle", "to": "Run", "when": [["Running", "true"]], "duration": 0.4}]},
               {"name": "Upper", "weight": 0, "states": [{"name": "Raise", "clip": "raise.json"}]}]})");
  f.Run(2);
  EXPECT_EQ(f.ArmPosition(), (Vec3{0, 0, 0}));
  f.arm->transform().SetLocalPosition({9, 9, 9});
  f.Run(1);
  EXPECT_EQ(f.ArmPosition(), (Vec3{0, 0, 0})) << "a held pose is still written";

  c.SetLayerWeight(1, 0.5f);
  f.Run(1);
  EXPECT_NEAR(f.ArmPosition().y, 1.5f, 1e-5f);
  c.SetLayerWeight(1, 0);
  f.Run(2);
  EXPECT_NEAR(f.ArmPosition().y, 0, 1e-5f);

  c.SetBool("Running", true);  // a crossfade of two still states moves every frame
  f.Run(1);                    // the fade starts
  float last = f.ArmPosition().x;
  for (int frame = 0; frame < 3; ++frame) {
    f.Run(1);
    EXPECT_GT(f.ArmPosition().x, last) << "fade frame " << frame;
    last = f.ArmPosition().x;
  }
  f.Run(3);
  EXPECT_EQ(c.currentStateName(), "Run");
  EXPECT_NEAR(f.ArmPosition().x, 1, 1e-5f);
  c.Play("Idle");
  f.Run(1);
  EXPECT_NEAR(f.ArmPosition().x, 0, 1e-5f);
}

// The pop-up's layout: a still Hidden state that waits for a trigger, and a Rise that plays
// once and goes back. Frames spent waiting in Hidden skip the mix; they must still count the
// state's time, answer the trigger in the frame it is set, and undo a write by someone else.
TEST(StillPoses, AStateWaitingForATriggerKeepsTimeAndAnswersAtOnce) {
  AnimFixture f;
  f.WriteStillClip("hidden.json", "Arm", {0, 0, 0}, 0.5f);
  f.Write("rise.json", R"({"length": 0.4, "loop": false, "curves": [{"path": "Arm", "position": [[0, 0,0,0], [0.4, 0,4,0]]}]})");
  auto& c = f.Controller(R"({"parameters": [{"name": "Activate", "type": "trigger"}],
    "layers": [{"name": "Base", "states": [{"name": "Hidden", "clip": "hidden.json"}, {"name": "Rise", "clip": "rise.json"}],
                "transitions": [{"from": "any", "to": "Rise", "when": [["Activate"]], "canTransitionToSelf": true},
                                {"from": "Rise", "to": "Hidden", "exitTime": 1}]}]})");
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    f.Run(5);
    EXPECT_EQ(c.currentStateName(), "Hidden");
    EXPECT_NEAR(c.currentStateNormalizedTime(), 1, 1e-5f) << "five 0.1 s frames of a 0.5 s clip";
    f.arm->transform().SetLocalPosition({9, 9, 9});
    f.Run(1);
    EXPECT_EQ(f.ArmPosition(), (Vec3{0, 0, 0})) << "a waiting pose is written every frame";

    c.SetTrigger("Activate");
    f.Run(1);
    EXPECT_EQ(c.currentStateName(), "Rise");
    EXPECT_EQ(f.ArmPosition().y, 0) << "entered at its start";
    f.Run(1);
    EXPECT_NEAR(f.ArmPosition().y, 1, 1e-5f) << "risen for one frame of 0.1 s";
    f.Run(3);  // Rise plays out and gives way to Hidden, at its start
    EXPECT_EQ(c.currentStateName(), "Hidden");
  }
}

}  // namespace
}  // namespace cb::test
