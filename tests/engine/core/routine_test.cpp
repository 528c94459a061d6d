/*
 * Tests coroutines that a component owns: when they start, where in a frame they resume, how they
 * wait on each other and what ends them. The fixture runs one frame and clears the log before each
 * test, so the runner's first frame is already over. A test then starts routines through the
 * runner, advances time with RunFrame and compares the log, where the runner's own "update" and
 * "late" lines show in which part of the frame a routine resumed.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/core/scene.h"
#include "recorder.h"

namespace cb::test {
namespace {

using Lines = std::vector<std::string>;

// Update and LateUpdate use the log without a null check, so it must be set before the first frame
// runs.
class Runner : public Component {
  CB_COMPONENT(Runner, Component)
 public:
  Log* log = nullptr;
  bool flag = false;

  void Update() override { log->Add("update"); }
  void LateUpdate() override { log->Add("late"); }

  Routine Steps() {
    log->Add("step0");
    co_await NextFrame();
    log->Add("step1");
    co_await WaitForSeconds(0.05f);
    log->Add("step2");
  }
  Routine Inner() {
    log->Add("inner0");
    co_await NextFrame();
    log->Add("inner1");
  }
  // Covers both kinds of nested wait: Inner suspends for a frame, while Immediate ends without
  // suspending at all.
  Routine Outer() {
    log->Add("outer0");
    co_await Inner();
    log->Add("outer1");
    co_await Immediate();
    log->Add("outer2");
  }
  // The co_return is what makes this a coroutine, as it awaits nothing.
  Routine Immediate() {
    log->Add("immediate");
    co_return;
  }
  // Has no end of its own, so it stops only when it is stopped or its owner is deactivated or
  // destroyed.
  Routine Forever() {
    for (;;) {
      log->Add("tick");
      co_await NextFrame();
    }
  }
  Routine WaitFlag() {
    co_await WaitUntil([this] { return flag; });
    log->Add("flag seen");
  }
  // Deactivating the owner cannot interrupt code that is already running; the routine ends at its
  // next suspension, so the last line is not reached.
  Routine DeactivateSelf() {
    log->Add("before");
    sceneObject().SetActive(false);
    log->Add("after, still in this step");
    co_await NextFrame();
    log->Add("never");
  }
};
void Runner::Describe(TypeBuilder<Runner>&) {}

// Member order matters: the object is made from the scene and the runner from the object.
struct RoutineFixture : ::testing::Test {
  Scene scene;
  Log log;
  SceneObject& object = scene.CreateObject("o");
  Runner& runner = object.AddComponent<Runner>();
  void SetUp() override {
    runner.log = &log;
    scene.RunFrame(0.02f);
    log.Clear();
  }
};

TEST_F(RoutineFixture, FirstStepRunsAtOnceAndWaitsResumeBetweenUpdateAndLateUpdate) {
  runner.StartRoutine(runner.Steps());
  EXPECT_EQ(log.lines, (Lines{"step0"}));
  log.Clear();
  // The 0.05 s wait begins when step1 runs in this frame, so this frame's own 0.02 s does not
  // count towards it.
  scene.RunFrame(0.02f);
  EXPECT_EQ(log.lines, (Lines{"update", "step1", "late"}));
  log.Clear();
  // 0.05 s at 0.02 s per frame: 0.02 and 0.04 are short of it, the third frame reaches 0.06.
  scene.RunFrame(0.02f);
  scene.RunFrame(0.02f);
  EXPECT_EQ(log.lines, (Lines{"update", "late", "update", "late"}));
  log.Clear();
  scene.RunFrame(0.02f);
  EXPECT_EQ(log.lines, (Lines{"update", "step2", "late"}));
}

TEST_F(RoutineFixture, SecondsAreGameTimeAndExactMultiplesEndOnTime) {
  scene.time().SetTimeScale(0.5f);
  struct Local {
    static Routine Wait(Log& l) {
      co_await WaitForSeconds(1.5f);
      l.Add("done");
    }
  };
  runner.StartRoutine(Local::Wait(log));
  int frames = 0;
  // The frame limit keeps a routine that never ends from hanging the test.
  while (std::find(log.lines.begin(), log.lines.end(), "done") == log.lines.end() && frames < 1000) {
    scene.RunFrame(0.04f);  // 0.02 s of game time per frame
    ++frames;
  }
  // 1.5 / 0.02 is 75. Adding up rounded floats could fall just short of 1.5 and cost a 76th frame,
  // which this rules out.
  EXPECT_EQ(frames, 75);
}

TEST_F(RoutineFixture, NestedRoutineResumesItsParentWithoutAnExtraFrame) {
  runner.StartRoutine(runner.Outer());
  EXPECT_EQ(log.lines, (Lines{"outer0", "inner0"}));
  log.Clear();
  scene.RunFrame(0.02f);
  // One pass carries the whole chain: Inner ends, Outer goes on, Immediate runs through and Outer
  // finishes.
  EXPECT_EQ(log.lines, (Lines{"update", "inner1", "outer1", "immediate", "outer2", "late"}));
}

TEST_F(RoutineFixture, OwnerDeactivatedMidWaitEndsTheRoutine) {
  RoutineHandle h = runner.StartRoutine(runner.Forever());
  scene.RunFrame(0.02f);
  EXPECT_TRUE(runner.IsRunning(h));
  object.SetActive(false);
  // The routine counts as ended at once, before another frame runs.
  EXPECT_FALSE(runner.IsRunning(h));
  // Reactivating the owner does not revive it: the next frame has no "tick".
  object.SetActive(true);
  log.Clear();
  scene.RunFrame(0.02f);
  EXPECT_EQ(log.lines, (Lines{"update", "late"}));
  EXPECT_EQ(scene.routines().count(), 0u);
}

TEST_F(RoutineFixture, RoutineThatDeactivatesItsOwnerFinishesItsStepThenEnds) {
  runner.StartRoutine(runner.DeactivateSelf());
  EXPECT_EQ(log.lines, (Lines{"before", "after, still in this step"}));
  // With the owner active again, a routine that was merely paused would get its chance to resume
  // in these two frames.
  object.SetActive(true);
  scene.RunFrame(0.02f);
  scene.RunFrame(0.02f);
  EXPECT_EQ(std::count(log.lines.begin(), log.lines.end(), "never"), 0);
}

TEST_F(RoutineFixture, DestroyedOwnerAndStopAllEndRoutines) {
  RoutineHandle a = runner.StartRoutine(runner.Forever());
  RoutineHandle b = runner.StartRoutine(runner.Forever());
  runner.StopAllRoutines();
  EXPECT_FALSE(runner.IsRunning(a));
  EXPECT_FALSE(runner.IsRunning(b));
  RoutineHandle c = runner.StartRoutine(runner.Forever());
  scene.Destroy(&object);
  // Asked of the scene, since the runner's object has just been destroyed.
  EXPECT_FALSE(scene.routines().IsRunning(c));
  scene.RunFrame(0.02f);
  EXPECT_EQ(scene.routines().count(), 0u);
}

TEST_F(RoutineFixture, InactiveOwnerCannotStartRoutines) {
  object.SetActive(false);
  log.Clear();
  // Not even the first step runs, so there is no "tick" in the log.
  RoutineHandle h = runner.StartRoutine(runner.Forever());
  EXPECT_FALSE(scene.routines().IsRunning(h));
  EXPECT_TRUE(log.lines.empty());
}

TEST_F(RoutineFixture, WaitUntilChecksOncePerPass) {
  runner.StartRoutine(runner.WaitFlag());
  scene.RunFrame(0.02f);
  EXPECT_EQ(std::count(log.lines.begin(), log.lines.end(), "flag seen"), 0);
  // Set between frames, so the condition is first seen true in the next frame's pass.
  runner.flag = true;
  log.Clear();
  scene.RunFrame(0.02f);
  EXPECT_EQ(log.lines, (Lines{"update", "flag seen", "late"}));
}

TEST_F(RoutineFixture, WaitingOnAnotherRoutineByHandle) {
  RoutineHandle forever = runner.StartRoutine(runner.Forever());
  struct Local {
    static Routine AwaitOther(Log& l, RoutineHandle h) {
      co_await h;
      l.Add("other ended");
    }
  };
  runner.StartRoutine(Local::AwaitOther(log, forever));
  scene.RunFrame(0.02f);
  // Stopping counts as ending for the waiter, but does not resume it on the spot: its line comes
  // after the clear, in the next frame.
  runner.StopRoutine(forever);
  log.Clear();
  scene.RunFrame(0.02f);
  EXPECT_EQ(log.lines, (Lines{"update", "other ended", "late"}));
}

TEST_F(RoutineFixture, ParentsFollowTheirChildrenInTheSamePassAfterAnotherParentWasStopped) {
  // A parent stopped mid-wait leaves its child running; the other parents still go on in the
  // pass where their own child ends, not a frame later.
  struct Local {
    static Routine Child(int frames) {
      for (int i = 0; i < frames; ++i) co_await NextFrame();
    }
    // The name is taken by value so that the coroutine keeps its own copy; a reference to the
    // caller's temporary would dangle after the first suspension.
    static Routine Parent(Log& l, std::string name, int frames) {
      co_await Child(frames);
      l.Add(name);
    }
  };
  RoutineHandle stopped = runner.StartRoutine(Local::Parent(log, "stopped", 1));
  runner.StartRoutine(Local::Parent(log, "first", 1));
  runner.StartRoutine(Local::Parent(log, "second", 2));
  runner.StopRoutine(stopped);
  log.Clear();
  scene.RunFrame(0.02f);
  EXPECT_EQ(log.lines, (Lines{"update", "first", "late"}));
  log.Clear();
  scene.RunFrame(0.02f);
  EXPECT_EQ(log.lines, (Lines{"update", "second", "late"}));
  // The stopped parent's child has run out by now too, so nothing is left over.
  EXPECT_EQ(scene.routines().count(), 0u);
}

TEST_F(RoutineFixture, AFirstStepThatThrowsEndsTheRoutineAndReachesTheCaller) {
  struct Local {
    static Routine Throws(Log& l) {
      l.Add("threw");
      throw std::runtime_error("bad step");
      // Never reached, but without it the function would be no coroutine and would throw before
      // StartRoutine was called.
      co_return;
    }
  };
  // The throw skips the assignment, so the check below sees this empty handle.
  RoutineHandle h{};
  EXPECT_THROW(h = runner.StartRoutine(Local::Throws(log)), std::runtime_error);
  EXPECT_FALSE(runner.IsRunning(h));
  EXPECT_EQ(scene.routines().count(), 0u);
  // The failed start must not disturb later ones. "step0" is written here and then cleared with
  // the log.
  runner.StartRoutine(runner.Steps());
  log.Clear();
  scene.RunFrame(0.02f);
  EXPECT_EQ(log.lines, (Lines{"update", "step1", "late"}));
}

TEST_F(RoutineFixture, RoutinesKeepTheirWaitsAndStartOrderWhileOthersEndAroundThem) {
  // Routines ending by the dozen between long waits: each survivor still resumes on its own
  // wait, in start order, and a parent still follows its child, however the list of started
  // routines is tidied up in between.
  struct Local {
    static Routine Short(int frames) {
      for (int i = 0; i < frames; ++i) co_await NextFrame();
    }
    static Routine Long(Log& l, std::string name, float seconds) {
      co_await WaitForSeconds(seconds);
      l.Add(name);
      co_await NextFrame();
      l.Add(name + " again");
    }
    static Routine Parent(Log& l) {
      co_await Short(5);
      l.Add("parent");
    }
  };
  // Lengths run from 0 to 3 frames, so ten of these end inside StartRoutine and the others over
  // the next three frames.
  for (int i = 0; i < 40; ++i) runner.StartRoutine(Local::Short(i % 4));
  runner.StartRoutine(Local::Long(log, "b", 0.1f));
  for (int i = 0; i < 40; ++i) runner.StartRoutine(Local::Short(1 + i % 3));
  runner.StartRoutine(Local::Parent(log));
  runner.StartRoutine(Local::Long(log, "a", 0.1f));
  // These end in the eighth and last frame, which is why the count below is already zero.
  for (int i = 0; i < 10; ++i) runner.StartRoutine(Local::Short(8));
  log.Clear();
  for (int frame = 0; frame < 8; ++frame) scene.RunFrame(0.02f);
  // 0.1 s ends on the fifth frame, the parent's child on its fifth, and the second steps of
  // "b" and "a" come a frame later, still in start order.
  EXPECT_EQ(std::erase(log.lines, "update") + std::erase(log.lines, "late"), 16u);
  // "parent" stands between "b" and "a" because it was started between them and all three are due
  // in frame five.
  EXPECT_EQ(log.lines, (Lines{"b", "parent", "a", "b again", "a again"}));
  EXPECT_EQ(scene.routines().count(), 0u);

  RoutineHandle kept = runner.StartRoutine(runner.Forever());
  // Thirty routines that end together in the next frame must not take the older, still waiting one
  // with them.
  for (int i = 0; i < 30; ++i) runner.StartRoutine(Local::Short(1));
  scene.RunFrame(0.02f);
  EXPECT_TRUE(runner.IsRunning(kept));
  EXPECT_EQ(scene.routines().count(), 1u);
  runner.StopAllRoutines();
  EXPECT_FALSE(runner.IsRunning(kept));
  EXPECT_EQ(scene.routines().count(), 0u);
}

}  // namespace
}  // namespace cb::test
