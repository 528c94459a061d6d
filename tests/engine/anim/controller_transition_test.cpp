// States and transitions: triggers consumed once, bool and number conditions, exit times,
// any-state transitions, crossfades and playing a state by name.
#include <gtest/gtest.h>

#include "anim_fixture.h"

namespace cb::test {
namespace {

// Idle (arm at x 0) and Run (arm at x 1) on one layer, with a short non-looping Shoot (x 5).
AnimationController& ShootRig(AnimFixture& f, const std::string& transitions) {
  // Each still clip holds the arm at its own x, so ArmPosition().x tells which state is showing,
  // or how far a crossfade has come.
  f.WriteStillClip("idle.json", "Arm", {0, 0, 0});
  f.WriteStillClip("run.json", "Arm", {1, 0, 0});
  // Half a second and not looping, so a 0.1 s frame moves Shoot's normalised time by 0.2.
  f.WriteStillClip("shoot.json", "Arm", {5, 0, 0}, 0.5f, false);
  // The caller's text is spliced in as the value of "transitions", so it must be a complete JSON
  // array, brackets included.
  return f.Controller(R"({
    "parameters": [
      {"name": "Running", "type": "bool"}, {"name": "Shoot", "type": "trigger"},
      {"name": "Speed", "type": "float"}, {"name": "Index", "type": "int", "default": 3}],
    "layers": [{"name": "Base", "defaultState": "Idle", "states": [
      {"name": "Idle", "clip": "idle.json"}, {"name": "Run", "clip": "run.json"},
      {"name": "Shoot", "clip": "shoot.json"}],
      "transitions": )" + transitions + "}]}");
}

TEST(Transitions, TriggerIsConsumedOnceByTheTransitionThatFires) {
  AnimFixture f;
  auto& c = ShootRig(f, R"([
    {"from": "any", "to": "Shoot", "when": [["Shoot"]]},
    {"from": "Shoot", "to": "Idle", "exitTime": 1}])");
  f.Run(1);
  EXPECT_FALSE(c.IsTriggerSet("Shoot"));
  c.SetTrigger("Shoot");
  EXPECT_TRUE(c.IsTriggerSet("Shoot"));
  f.Run(1);
  EXPECT_EQ(c.currentStateName(), "Shoot");
  EXPECT_FALSE(c.IsTriggerSet("Shoot")) << "consumed by the transition";
  EXPECT_EQ(f.ArmPosition().x, 5);
  // Shoot reaches normalised time 1 after five frames and leaves through its exit time. A trigger
  // that was still set would send the any-state transition straight back into Shoot.
  f.Run(6);  // the clip has played out; the trigger is gone, so it does not start again
  EXPECT_EQ(c.currentStateName(), "Idle");
  f.Run(5);
  EXPECT_EQ(c.currentStateName(), "Idle");

  c.SetTrigger("Shoot");
  c.ResetTrigger("Shoot");
  f.Run(1);
  EXPECT_EQ(c.currentStateName(), "Idle") << "a reset trigger fires nothing";
}

TEST(Transitions, AnyStateDoesNotRestartItsOwnTargetUnlessAllowed) {
  for (bool toSelf : {false, true}) {
    AnimFixture f;
    auto& c = ShootRig(f, std::string(R"([{"from": "any", "to": "Shoot", "when": [["Shoot"]], "canTransitionToSelf": )") +
                   (toSelf ? "true" : "false") + "}]");
    f.Run(1);
    c.SetTrigger("Shoot");
    // The first of these frames enters Shoot at time 0 and the other two advance it, giving 0.2 s
    // of 0.5 s, or 0.4.
    f.Run(3);
    EXPECT_NEAR(c.currentStateNormalizedTime(), 0.4f, 1e-4f);  // 0.2 s into a 0.5 s clip
    c.SetTrigger("Shoot");
    f.Run(1);
    if (toSelf) {
      EXPECT_NEAR(c.currentStateNormalizedTime(), 0.0f, 1e-4f) << "restarted";
      EXPECT_FALSE(c.IsTriggerSet("Shoot"));
    } else {
      // Time runs on by one more frame, from 0.4 to 0.6. The trigger stays set because only a
      // transition that is taken consumes it.
      EXPECT_NEAR(c.currentStateNormalizedTime(), 0.6f, 1e-4f);
      EXPECT_TRUE(c.IsTriggerSet("Shoot")) << "no transition took it";
    }
  }
}

TEST(Transitions, ConditionsOnBoolsFloatsAndInts) {
  struct Case {
    const char* when;
    void (*set)(AnimationController&);
    bool fires;
  };
  // Each row pairs a condition list with a setter and the expected outcome. Comparisons are
  // strict: Speed set to 0.1 does not pass "> 0.1". Index starts at its default of 3, so "== 3"
  // holds with nothing set. Entries in one list must all hold: Index 3 passes "> 2", yet the
  // transition waits until Running is true as well.
  const Case cases[] = {
      {R"([["Running", "true"]])", [](AnimationController& c) { c.SetBool("Running", true); }, true},
      {R"([["Running", "true"]])", [](AnimationController&) {}, false},
      {R"([["Running", "false"]])", [](AnimationController&) {}, true},
      {R"([["Speed", ">", 0.1]])", [](AnimationController& c) { c.SetFloat("Speed", 0.2f); }, true},
      {R"([["Speed", ">", 0.1]])", [](AnimationController& c) { c.SetFloat("Speed", 0.1f); }, false},
      {R"([["Speed", "<", 0.1]])", [](AnimationController& c) { c.SetFloat("Speed", -1); }, true},
      {R"([["Index", "==", 3]])", [](AnimationController&) {}, true},
      {R"([["Index", "==", 2]])", [](AnimationController&) {}, false},
      {R"([["Index", "!=", 2]])", [](AnimationController& c) { c.SetInteger("Index", 1); }, true},
      {R"([["Index", ">", 2], ["Running", "true"]])", [](AnimationController&) {}, false},
      {R"([["Index", ">", 2], ["Running", "true"]])",
       [](AnimationController& c) { c.SetBool("Running", true); }, true},
  };
  for (const Case& k : cases) {
    // A new fixture for each row keeps a parameter or a state from carrying over into the next.
    AnimFixture g;
    g.WriteStillClip("idle.json", "Arm", {0, 0, 0});
    g.WriteStillClip("run.json", "Arm", {1, 0, 0});
    auto& c = g.Controller(std::string(R"({
      "parameters": [{"name": "Running", "type": "bool"}, {"name": "Speed", "type": "float"},
                     {"name": "Index", "type": "int", "default": 3}],
      "layers": [{"name": "Base", "states": [{"name": "Idle", "clip": "idle.json"}, {"name": "Run", "clip": "run.json"}],
        "transitions": [{"from": "Idle", "to": "Run", "when": )") + k.when + "}]}]}");
    g.Run(2);  // tries that find nothing first: a value set afterwards must still count
    k.set(c);
    g.Run(1);
    EXPECT_EQ(c.currentStateName() == "Run", k.fires) << k.when;
    // The transition has no duration, so the pose jumps to Run's x of 1 in the same frame and can
    // be compared exactly.
    EXPECT_EQ(g.ArmPosition().x, k.fires ? 1.0f : 0.0f) << k.when;
  }
}

TEST(Transitions, ExitTimeWaitsForTheSourcesNormalisedTime) {
  AnimFixture f;
  auto& c = ShootRig(f, R"([{"from": "Idle", "to": "Run", "exitTime": 0.5, "when": [["Running", "true"]]},
                     {"from": "Shoot", "to": "Idle", "exitTime": 0.8}])");
  // The condition holds from the start, so the exit time of 0.5 is all that keeps Idle playing:
  // four frames reach 0.4 and the fifth reaches 0.5. Both the condition and the exit time are
  // needed.
  c.SetBool("Running", true);
  f.Run(4);  // 0.4 of Idle's 1 s
  EXPECT_EQ(c.currentStateName(), "Idle");
  f.Run(1);
  EXPECT_EQ(c.currentStateName(), "Run");

  // A state started by Play between frames advances in the very next one, so three frames give
  // 0.6. A state entered by a transition spends its first frame at time 0, and would be at 0.4
  // after as many.
  c.Play("Shoot");
  f.Run(3);  // 0.3 s of 0.5: 0.6
  EXPECT_EQ(c.currentStateName(), "Shoot");
  f.Run(1);
  EXPECT_EQ(c.currentStateName(), "Idle");
}

TEST(Transitions, CrossfadeMixesBothStatesAndHoldsTriggersUntilItEnds) {
  AnimFixture f;
  auto& c = ShootRig(f, R"([{"from": "Idle", "to": "Run", "when": [["Running", "true"]], "duration": 0.4},
                     {"from": "Run", "to": "Shoot", "when": [["Shoot"]]}])");
  c.SetBool("Running", true);
  f.Run(1);
  EXPECT_TRUE(c.IsInTransition());
  // The frame that starts the fade gives the new state no weight yet, so the arm is still at
  // Idle's 0. Each later frame adds 0.1 / 0.4, a quarter, which gives the 0.5 and 0.75 below.
  EXPECT_EQ(f.ArmPosition().x, 0);
  f.Run(2);  // 0.2 s of 0.4
  EXPECT_NEAR(f.ArmPosition().x, 0.5f, 1e-5f);
  c.SetTrigger("Shoot");
  f.Run(1);
  EXPECT_NEAR(f.ArmPosition().x, 0.75f, 1e-5f);
  EXPECT_TRUE(c.IsTriggerSet("Shoot")) << "no transition interrupts a crossfade";
  // The fade reaches its full 0.4 s here. In the same frame the Run to Shoot transition is tried
  // and takes the trigger that was held back, so no extra frame passes in Run.
  f.Run(1);
  EXPECT_FALSE(c.IsInTransition());
  EXPECT_EQ(c.currentStateName(), "Shoot");
}

TEST(Transitions, PlayStartsAStateByNameAtANormalisedTime) {
  AnimFixture f;
  auto& c = ShootRig(f, R"([{"from": "Shoot", "to": "Idle", "exitTime": 1}])");
  f.Run(1);
  // The start time counts whole passes as well: 2.25 is kept as given rather than wrapped to 0.25,
  // and one frame of the clip brings it to 2.35. The state name changes at once, before a frame is
  // run.
  EXPECT_TRUE(c.Play("Run", 0, 2.25f));
  EXPECT_EQ(c.currentStateName(), "Run");
  f.Run(1);
  EXPECT_NEAR(c.currentStateNormalizedTime(), 2.35f, 1e-5f);
  // An unknown state and a layer index that does not exist are both refused with false, and the
  // state that is playing is left alone.
  EXPECT_FALSE(c.Play("Nowhere"));
  EXPECT_FALSE(c.Play("Run", 3));
  EXPECT_EQ(c.currentStateName(), "Run");
}

TEST(Transitions, UnknownParametersAreIgnoredAndReadAsZero) {
  AnimFixture f;
  auto& c = ShootRig(f, R"([{"from": "Idle", "to": "Run", "when": [["Running", "true"]]}])");
  c.SetBool("Runing", true);  // misspelt: nothing changes
  c.SetFloat("Running", 1);   // wrong kind
  EXPECT_FALSE(c.GetBool("Running"));
  EXPECT_EQ(c.GetFloat("Nothing"), 0);
  EXPECT_EQ(c.GetInteger("Index"), 3);
  EXPECT_TRUE(c.HasParameter("Speed", ParameterKind::Float));
  EXPECT_FALSE(c.HasParameter("Speed", ParameterKind::Bool));
  // Neither failed write may reach the condition: had the misspelt name or the float write turned
  // Running on, this frame would move to Run.
  f.Run(1);
  EXPECT_EQ(c.currentStateName(), "Idle");
}

TEST(Transitions, ALayerWaitingThroughChangesNoConditionReadsStillTakesTheOneItWaitsFor) {
  AnimFixture f;
  f.WriteStillClip("idle.json", "Arm", {0, 0, 0});
  f.WriteStillClip("run.json", "Arm", {1, 0, 0});
  // Aim moves only the leg, so the upper layer cannot disturb the arm, whose x reports the base
  // layer's blend.
  f.WriteStillClip("aim.json", "Leg", {0, 2, 0});
  auto& c = f.Controller(R"({
    "parameters": [{"name": "Speed", "type": "float"}, {"name": "Aim", "type": "bool"},
                   {"name": "Count", "type": "int"}],
    "layers": [{"name": "Base", "states": [{"name": "Move", "blend1d": {"parameter": "Speed",
                  "children": [{"clip": "idle.json", "threshold": 0}, {"clip": "run.json", "threshold": 1}]}}]},
               {"name": "Upper", "states": [{"name": "Empty"}, {"name": "Aim", "clip": "aim.json"}],
                "transitions": [{"from": "Empty", "to": "Aim", "when": [["Aim", "true"], ["Count", ">", 2]]}]}]})");
  AnimationParameter speed("Speed");
  // Half of the condition is met from here on, so Count alone decides when the upper layer leaves
  // Empty.
  c.SetBool("Aim", true);
  for (int i = 0; i < 4; ++i) {
    // Speed changes while the upper layer waits, and none of that layer's conditions read it. The
    // blend has to follow it all the same: 0.25 * i gives an arm x of 0, 0.25, 0.5 and 0.75, exact
    // in binary and so compared without a tolerance.
    c.SetFloat(speed, 0.25f * static_cast<float>(i));
    f.Run(1);
    EXPECT_EQ(c.currentStateName(1), "Empty") << "Count is still " << i - 1;
    EXPECT_EQ(f.ArmPosition().x, 0.25f * static_cast<float>(i)) << "the blend follows every change";
    // Set after the frame, so each pass of the loop is judged with the Count of the pass before.
    // In the last pass the frame sees 2, which fails "> 2"; the 3 written afterwards is first read
    // by the frame below the loop.
    c.SetInteger("Count", i);
  }
  f.Run(1);
  EXPECT_EQ(c.currentStateName(1), "Aim") << "Count 3 lets it go";
  EXPECT_EQ(f.leg->transform().localPosition().y, 2);
}

TEST(Transitions, ParameterNamedOnceServesEveryControllerOfALayoutAndFollowsAChange) {
  AnimFixture f;
  auto& c = ShootRig(f, R"([{"from": "Idle", "to": "Run", "when": [["Running", "true"]]}])");
  SceneObject& other = f.scene.CreateObject("Other");
  auto& d = other.AddComponent<AnimationController>();
  // Both controllers use the same asset but keep their own values, as shown further down when
  // clearing Running on one leaves it set on the other.
  d.controller = c.controller;
  AnimationParameter running("Running"), speed("Speed");
  c.SetBool(running, true);
  d.SetBool(running, true);
  c.SetFloat(speed, 0.5f);
  EXPECT_TRUE(c.GetBool("Running"));
  EXPECT_TRUE(d.GetBool("Running"));
  EXPECT_EQ(c.GetFloat("Speed"), 0.5f);
  f.Run(1);
  EXPECT_EQ(c.currentStateName(), "Run");  // a change set by handle lets the transitions try again
  c.SetBool(running, false);
  EXPECT_FALSE(c.GetBool("Running"));
  EXPECT_TRUE(d.GetBool("Running"));

  // Another layout, where the names sit elsewhere (and "Running" is a float): found again there.
  f.Write("swapped.json", R"({"parameters": [{"name": "Speed", "type": "float"},
      {"name": "Running", "type": "float"}], "layers": [{"name": "Base", "states": [{"name": "Idle"}]}]})");
  // In the first layout Running is declared first and Speed third; here Speed is first and Running
  // second. A position remembered from the old layout would send a write to the wrong parameter.
  // The handles must work right after the asset is replaced, with no frame run in between.
  d.controller = f.assets.Load<AnimationControllerAsset>("swapped.json");
  d.SetFloat(speed, 2);
  d.SetBool(running, true);  // wrong kind there: nothing changes
  EXPECT_EQ(d.GetFloat("Speed"), 2);
  EXPECT_EQ(d.GetFloat("Running"), 0);
  // Back on the first layout, the same objects still land in the right slots.
  c.SetFloat(speed, 0.25f);
  c.SetBool(running, true);
  EXPECT_EQ(c.GetFloat("Speed"), 0.25f);
  EXPECT_TRUE(c.GetBool("Running"));
  // A handle with an unknown name is as harmless as an unknown string: the write is dropped and
  // Running keeps its value.
  AnimationParameter misspelt("Runing");
  c.SetBool(misspelt, true);
  c.SetFloat(running, 1);  // the kind is checked however the name was found
  EXPECT_TRUE(c.GetBool("Running"));
}

}  // namespace
}  // namespace cb::test
