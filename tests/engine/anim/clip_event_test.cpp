// Clip events: the right frame, once per pass of the clip however long the step, nothing from
// a disabled controller, and clear reports for events that cannot be delivered.
#include <gtest/gtest.h>

#include <cmath>

#include "anim_fixture.h"

namespace cb::test {
namespace {

// Steps an animation controller through JSON clips, then checks the records its events left in the
// fixture's log: operation, argument and frame. A typical test writes the clip, builds the
// controller on it, calls Run with a frame count and perhaps a step length (0.1 s when omitted),
// and filters the log. A step covers the clip time from its old value up to but not including the
// new one, so an event exactly on a boundary belongs to the step that starts there. That rule
// decides the expected frame numbers and lists below.
const char* kOneState = R"({"layers": [{"name": "Base", "states": [{"name": "Walk", "clip": "walk.json"}]}]})";

std::vector<long long> FramesOf(const EventLog& log, const char* op) {
  std::vector<long long> frames;
  for (const EventRecord& r : log.records)
    if (r.operation == op) frames.push_back(r.frame);
  return frames;
}

std::vector<int32_t> StepArgs(const EventLog& log) {
  std::vector<int32_t> out;
  // std::get throws if a Step record holds something other than an int32_t, so a wrongly typed
  // delivery fails the test instead of being skipped.
  for (const EventRecord& r : log.records)
    if (r.operation == "Step") out.push_back(std::get<int32_t>(r.arg));
  return out;
}

void WriteWalk(AnimFixture& f, bool loop) {
  // The events are listed out of time order on purpose: 0.75 comes before 0.25, so an argument
  // order of 1, 2 shows that they fire by time and not by position in the file. Hit at 0 and
  // Amount at 1 sit on the two ends of the clip, where one pass meets the next.
  f.Write("walk.json", std::string(R"({"length": 1, "loop": )") + (loop ? "true" : "false") + R"(,
    "curves": [{"path": "Leg", "rotation": [[0, 0,0,0], [0.5, 30,0,0], [1, 0,0,0]]}],
    "events": [{"time": 0.75, "operation": "Step", "arg": 2}, {"time": 0.25, "operation": "Step", "arg": 1},
               {"time": 0, "operation": "Hit"}, {"time": 1, "operation": "Amount", "arg": 3}]})");
}

TEST(ClipEvents, FireOnceAtTheirFrameInEveryPass) {
  AnimFixture f;
  WriteWalk(f, true);
  f.Controller(kOneState);
  // The step of 1/8 s is exact in binary, so boundaries are hit without rounding. The event at
  // 0.25 is 2/8 and falls in frame 3, the one at 0.75 is 6/8 and falls in frame 7, and the second
  // pass adds 8 to each. Amount at time 1 falls in frame 9 together with the second Hit; its next
  // turn would be frame 17, which is not run.
  f.Run(16, 0.125f);  // frame n covers clip time [(n-1) / 8, n / 8)
  EXPECT_EQ(FramesOf(*f.log, "Hit"), (std::vector<long long>{1, 9}));
  EXPECT_EQ(FramesOf(*f.log, "Step"), (std::vector<long long>{3, 7, 11, 15}));
  EXPECT_EQ(StepArgs(*f.log), (std::vector<int32_t>{1, 2, 1, 2}));
  // The end of a pass is the start of the next: an event at the clip's length fires once per
  // pass, when the time reaches it.
  EXPECT_EQ(FramesOf(*f.log, "Amount"), (std::vector<long long>{9}));
  for (const EventRecord& r : f.log->records) {
    if (r.operation == "Amount") {
      EXPECT_EQ(std::get<float>(r.arg), 3.0f) << "an int argument reaches a float operation";
    }
  }
}

TEST(ClipEvents, OneLongStepFiresEveryPassItCrossesInTimeOrder) {
  AnimFixture f;
  WriteWalk(f, true);
  f.Controller(kOneState);
  f.Run(1, 2.6f);  // [0, 2.6): passes 0, 1 and most of 2
  std::vector<std::string> ops;
  for (const EventRecord& r : f.log->records) ops.push_back(r.operation);
  // Where two passes meet, the Amount that ends one comes before the Hit that starts the next,
  // although both fall at the same instant. The last pass stops at 0.6, so its Step at 0.75 is
  // absent.
  EXPECT_EQ(ops, (std::vector<std::string>{"Hit", "Step", "Step", "Amount", "Hit", "Step", "Step", "Amount",
                                           "Hit", "Step"}));
  EXPECT_EQ(StepArgs(*f.log), (std::vector<int32_t>{1, 2, 1, 2, 1}));
}

TEST(ClipEvents, AnEnormousSpeedOrFrameIsBoundedAndKeepsThePoseFinite) {
  // 3e38 times a long frame is infinite as a float: its clip time would be NaN.
  for (float speed : {3e38f, 1e30f}) {
    AnimFixture f;
    WriteWalk(f, true);
    f.Controller(kOneState).speed = speed;
    f.Run(2, 10.0f);
    const Quat q = f.leg->transform().localRotation();
    // The leg curve turns about x alone, so x and w are the components that carry the pose.
    EXPECT_TRUE(std::isfinite(q.x) && std::isfinite(q.w)) << speed;
    // Every pass fires its events, up to the cap on passes in one frame.
    EXPECT_GT(FramesOf(*f.log, "Hit").size(), 2u);
    // Two frames were run, so the limit is 65 firings for each; more than 2 in total shows that a
    // frame fires more than one pass.
    EXPECT_LE(FramesOf(*f.log, "Hit").size(), 2u * 65);
  }
}

TEST(ClipEvents, ClipThatDoesNotLoopFiresEachEventOnceEvenWhenItOvershoots) {
  AnimFixture f;
  WriteWalk(f, false);
  f.Controller(kOneState);
  f.Run(1, 0.5f);
  // This step starts at 0.5 and runs far past the end: it owes the Step at 0.75 and the Amount at
  // 1, and nothing after them. The three further frames show that the finished clip stays silent.
  f.Run(1, 5.0f);
  f.Run(3);
  std::vector<std::string> ops;
  for (const EventRecord& r : f.log->records) ops.push_back(r.operation);
  EXPECT_EQ(ops, (std::vector<std::string>{"Hit", "Step", "Step", "Amount"}));
}

TEST(ClipEvents, DisabledControllerHoldsItsPoseAndFiresNothing) {
  AnimFixture f;
  WriteWalk(f, true);
  auto& c = f.Controller(kOneState);
  f.Run(2);
  const Quat held = f.leg->transform().localRotation();
  const size_t fired = f.log->records.size();
  c.SetEnabled(false);
  // Three seconds pass while disabled, enough for three whole passes. Had the clip time moved on,
  // or been caught up on enabling, the final list of Step arguments would hold more than the
  // single 1.
  f.Run(30);
  EXPECT_EQ(f.log->records.size(), fired);
  EXPECT_EQ(f.leg->transform().localRotation(), held);
  c.SetEnabled(true);
  f.Run(1);  // picks up where it stopped: [0.2, 0.3) holds the first step
  EXPECT_EQ(StepArgs(*f.log), (std::vector<int32_t>{1}));
}

TEST(ClipEvents, EventsReachTheFirstComponentWithTheOperationUpTheParentChain) {
  AnimFixture f;
  WriteWalk(f, true);
  SceneObject& model = f.scene.CreateObject("Model", f.rig);
  // The controller sits on Model, so the curve path "Leg" is looked up from there and the leg has
  // to be moved under it. Model itself gets no other component in this test, so Step has to be
  // found further up, beyond the object that plays the clip.
  f.leg->SetParent(&model, false);
  f.Write("model_walk.json", R"({"length": 1, "curves": [{"path": "Leg", "position": [[0, 0,0,0]]}],
    "events": [{"time": 0.25, "operation": "Step", "arg": 1}]})");
  f.Write("model.json", R"({"layers": [{"name": "Base", "states": [{"name": "Walk", "clip": "model_walk.json"}]}]})");
  auto& c = model.AddComponent<AnimationController>();
  c.controller = f.assets.Load<AnimationControllerAsset>("model.json");
  f.Run(3);
  EXPECT_TRUE(c.bindProblems().empty());
  EXPECT_EQ(StepArgs(*f.log), (std::vector<int32_t>{1}));
}

TEST(ClipEvents, EventThatCannotBeDeliveredIsReportedWhenTheControllerStarts) {
  AnimFixture f;
  // One curve and two events are broken, each in its own way: a path that leads nowhere, an
  // operation that no component has, and an argument of the wrong type. The last event is sound
  // and proves that its neighbours do not stop it.
  f.Write("walk.json", R"({"length": 1, "curves": [{"path": "Arm/Finger", "position": [[0, 0,0,0]]}],
    "events": [{"time": 0.1, "operation": "MeleeDamageCurrentTarget"},
               {"time": 0.2, "operation": "Step", "arg": "left"},
               {"time": 0.3, "operation": "Step", "arg": 1}]})");
  auto& c = f.Controller(kOneState);
  f.Run(5);
  // An ASSERT, because the lines below index the list. Curve problems come ahead of event
  // problems, which follow in time order.
  ASSERT_EQ(c.bindProblems().size(), 3u);
  EXPECT_NE(c.bindProblems()[0].find("\"Arm/Finger\", which is no object under \"Rig\""), std::string::npos)
      << c.bindProblems()[0];
  EXPECT_NE(c.bindProblems()[1].find("calls \"MeleeDamageCurrentTarget\", but no component on \"Rig\""),
            std::string::npos)
      << c.bindProblems()[1];
  EXPECT_NE(c.bindProblems()[2].find("gives \"Step\" string, but EventLog.Step takes int"), std::string::npos)
      << c.bindProblems()[2];
  EXPECT_EQ(StepArgs(*f.log), (std::vector<int32_t>{1})) << "the deliverable event still fires";
}

TEST(ClipEvents, AProblemSharedByManyCopiesIsPrintedOncePerScene) {
  AnimFixture f;
  f.Write("walk.json", R"({"length": 1, "events": [{"time": 0.1, "operation": "Nowhere"}]})");
  auto& first = f.Controller(kOneState);
  ::testing::internal::CaptureStderr();
  // With the original this makes four controllers on one clip. Capture starts before the copies
  // exist and before the frame runs, so repeated messages would be seen.
  for (int i = 0; i < 3; ++i) f.scene.Clone(*f.rig);
  f.Run(1);
  std::string printed = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(first.bindProblems().size(), 1u) << "each copy still knows its own problem";
  size_t at = printed.find("calls \"Nowhere\"");
  // This has to stop the test: npos + 1 wraps to 0, and the search below would then pass on text
  // that never held the message.
  ASSERT_NE(at, std::string::npos) << printed;
  EXPECT_EQ(printed.find("calls \"Nowhere\"", at + 1), std::string::npos) << printed;
}

TEST(ClipEvents, EventThatTurnsTheLayerOffTakesEffectOnTheNextFrame) {
  AnimFixture f;
  f.Write("shoot.json", R"({"length": 0.3, "loop": false,
    "curves": [{"path": "Arm", "position": [[0, 0,2,0]]}],
    "events": [{"time": 0.25, "operation": "SetLayerWeightOff", "arg": 1}]})");
  auto& c = f.Controller(R"({"parameters": [{"name": "Shoot", "type": "trigger"}], "layers": [
    {"name": "Base", "states": [{"name": "Idle"}]},
    {"name": "Upper", "weight": 0, "states": [{"name": "Empty"}, {"name": "Shoot", "clip": "shoot.json"}],
     "transitions": [{"from": "any", "to": "Shoot", "when": [["Shoot"]]},
                     {"from": "Shoot", "to": "Empty", "exitTime": 1}]}]})");
  f.Run(1);
  // The layer is authored with weight 0, so without this the Shoot pose could not show on the arm.
  c.SetLayerWeight(1, 1);
  c.SetTrigger("Shoot");
  f.Run(1);
  EXPECT_EQ(f.ArmPosition().y, 2);
  f.Run(3);  // 0.3 s in: the event at 0.25 s fired after this frame's pose was written
  EXPECT_EQ(c.GetLayerWeight(1), 0);
  EXPECT_EQ(f.ArmPosition().y, 2);
  f.Run(1);
  EXPECT_EQ(f.ArmPosition().y, 0);
}

}  // namespace
}  // namespace cb::test
