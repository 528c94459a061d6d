// Clip and controller files: what they load into, and the messages that refuse bad ones.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "anim_fixture.h"

namespace cb::test {
namespace {

// The position keys stand at 0.5 and 1.5 s, inside a clip of 2 s, so times 0 and 2 fall outside
// them and must give the nearest key's value, 0 and 4. Time 1 is halfway between them: 0 + 0.5 * 4
// = 2. The scale likewise gives 1 + 0.5 * 2 = 2. One entry with three channels loads as three
// curves, in the order position, rotation, scale.
TEST(AnimLoader, ClipKeysInterpolateLinearlyAndHoldAtTheEnds) {
  AnimFixture f;
  f.Write("a.json", R"({"length": 2, "loop": false, "curves": [
    {"path": "Arm", "position": [[0.5, 0,0,0], [1.5, 4,0,0]], "rotation": [[0, 0,0,0], [2, 0,0,0,1]],
     "scale": [[0, 1,1,1], [2, 3,1,1]]}]})");
  auto clip = f.assets.Load<AnimationClip>("a.json");
  ASSERT_EQ(clip->curves.size(), 3u);
  const ClipCurve& pos = clip->curves[0];
  EXPECT_EQ(pos.SampleVector(0).x, 0);
  EXPECT_EQ(pos.SampleVector(1).x, 2);
  EXPECT_EQ(pos.SampleVector(2).x, 4);
  EXPECT_EQ(clip->curves[1].channel, ClipChannel::Rotation);
  EXPECT_EQ(clip->curves[2].SampleVector(1).x, 2);
  EXPECT_FALSE(clip->loop);

  // One key holds at every time, NaN too, to the bit of sampling its keys afresh.
  f.Write("b.json", R"({"length": 1, "curves": [{"path": "Arm", "position": [[0.3, 1,2,3]], "rotation": [[0.3, 10,20,30]]}]})");
  auto held = f.assets.Load<AnimationClip>("b.json");
  for (const ClipCurve& c : held->curves) {
    ASSERT_TRUE(c.held);
    // Clearing the flag on a copy makes it sample from the keys, which gives the reference for the
    // held curve's shortcut. Both samplers run on both curves, so they must also agree on the
    // channel a curve does not have.
    ClipCurve fresh = c;
    fresh.held = false;
    for (float t : {0.0f, 0.3f, 0.9f, std::nanf("")}) {
      const Vec3 v = c.SampleVector(t), fv = fresh.SampleVector(t);
      const Quat q = c.SampleRotation(t), fq = fresh.SampleRotation(t);
      // Bytes are compared because == would call two equal NaN results different and would let 0
      // pass for -0.
      EXPECT_EQ(std::memcmp(&v, &fv, sizeof v), 0) << t;
      EXPECT_EQ(std::memcmp(&q, &fq, sizeof q), 0) << t;
    }
  }
}

// From 170 to -170 degrees is 20 degrees through 180, or 340 through 0. The two quaternions have a
// negative dot product (about -0.98), so blending them without flipping one sign would cancel the
// y parts and give 0 degrees at the midpoint instead of 180.
TEST(AnimLoader, NlerpTakesTheShortWayRound) {
  ClipCurve c;
  c.channel = ClipChannel::Rotation;
  c.times = {0, 1};
  c.rotations = {Quat::Euler(0, 170, 0), Quat::Euler(0, -170, 0)};
  EXPECT_NEAR(Angle(c.SampleRotation(0.5f), Quat::Euler(0, 180, 0)), 0, 0.01f);
}

// Each case pairs a bad text with a fragment its error message must contain, so rewording a loader
// message means changing the fragment here too.
TEST(AnimLoader, BadFilesAreRefusedWithTheFileThePlaceAndTheFix) {
  struct Case {
    const char* clip;
    const char* controller;
    const char* message;
  };
  // The smallest clip that loads. Controllers that refer to clip.json find it, which leaves the
  // controller's own mistake as the reason for the refusal.
  const char* goodClip = R"({"length": 1})";
  const char* goodLayers = R"("layers": [{"name": "Base", "states": [{"name": "A", "clip": "clip.json"}]}])";
  // One parameter of each of three types, for conditions and blend trees to misuse. The text stays
  // open after its comma until ctl adds the layers and the closing brace.
  const std::string params = R"({"parameters": [{"name": "On", "type": "bool"}, {"name": "Go", "type": "trigger"},
                                               {"name": "Speed", "type": "float"}], )";
  auto ctl = [&](const char* layers) { return params + layers + "}"; };
  // The percent sign marks where withTransition puts the transition under test. It replaces it in
  // a copy, so the template serves every case.
  std::string layerTransition =
      ctl(R"("layers": [{"name": "Base", "states": [{"name": "A"}, {"name": "B"}], "transitions": [%]}])");
  auto withTransition = [&](const char* t) {
    std::string s = layerTransition;
    s.replace(s.find('%'), 1, t);
    return s;
  };
  const std::vector<std::pair<std::string, std::string>> cases = {
      {R"({"length": 1, "lenght": 2})", "clip.json: unknown key \"lenght\""},
      {R"({"length": 0})", "clip.json: length: a clip lasts more than 0 seconds"},
      {R"({"length": 1, "curves": [{"path": "Arm", "position": [[0.5, 0,0,0], [0.2, 1,1,1]]}]})",
       "curves[0].position[1]: keys must be in time order"},
      {R"({"length": 1, "curves": [{"path": "Arm", "position": [[2, 0,0,0]]}]})", "lies outside the clip"},
      {R"({"length": 1, "curves": [{"path": "Arm", "scale": [[0, 1,1]]}]})", "a key is [time, x, y, z]"},
      {R"({"length": 1, "curves": [{"path": "Arm"}]})", "give \"position\", \"rotation\" or \"scale\" keys"},
      {R"({"length": 1, "events": [{"time": 3, "operation": "Hit"}]})", "events[0].time"},
      {R"({"length": 1, "events": [{"time": 0.5, "operation": ""}]})", "name the operation to call"},
      {R"({"length": 1,})", "clip.json: not valid JSON"},
      // Finite as a double, infinite as the float a clip holds.
      {R"({"length": 1e39})", "clip.json: length: 1e+39 is out of range"},
      {R"({"length": 1, "curves": [{"path": "Arm", "position": [[0, 1e39,0,0]]}]})",
       "curves[0].position[0]: 1e+39 is out of range"},
      {R"({"length": 1, "events": [{"time": -1e39, "operation": "Hit"}]})", "events[0].time: -1e+39 is out of range"},
  };
  // A new fixture for each case means an emptied folder and a new library, so nothing loaded for
  // one case can serve the next. The previous fixture is gone by then, as both use the same folder
  // name.
  for (const auto& [clipText, message] : cases) {
    AnimFixture f;
    f.Write("clip.json", clipText);
    try {
      f.assets.Load<AnimationClip>("clip.json");
      // Reached only if the load did not throw. The failure is not fatal, so the remaining cases
      // still run.
      ADD_FAILURE() << "accepted: " << clipText;
    } catch (const AssetError& e) {
      EXPECT_NE(std::string(e.what()).find(message), std::string::npos) << e.what();
    }
  }
  // The last two texts skip ctl because their fault is in the parameters. Their empty layer list
  // is a fault as well, so the expected messages also require that parameters are checked before
  // layers.
  const std::vector<std::pair<std::string, std::string>> controllerCases = {
      {ctl(R"("layers": [])"), "layers: a controller has at least one layer"},
      {ctl(R"("layers": [{"name": "Base", "states": [{"name": "A", "clip": "missing.json"}]}])"),
       "layers[0].states[0].clip: its clip cannot be loaded: missing.json: cannot read"},
      {ctl(R"("layers": [{"name": "Base", "states": [{"name": "A"}, {"name": "A"}]}])"), "two states named \"A\""},
      {ctl(R"("layers": [{"name": "Base", "defaultState": "Z", "states": [{"name": "A"}]}])"),
       "defaultState: no state named \"Z\""},
      {ctl(R"("layers": [{"name": "Base", "states": [{"name": "A", "blend1d": {"parameter": "On",
         "children": [{"clip": "clip.json", "threshold": 0}]}}]}])"),
       "a blend tree follows a float or int parameter; \"On\" is a bool"},
      {ctl(R"("layers": [{"name": "Base", "states": [{"name": "A", "blend1d": {"parameter": "Speed",
         "children": [{"clip": "clip.json", "threshold": 1}, {"clip": "clip.json", "threshold": 0}]}}]}])"),
       "thresholds must rise"},
      {withTransition(R"({"from": "A", "to": "C", "when": [["On"]]})"), "transitions[0].to: no state named \"C\""},
      {withTransition(R"({"from": "A", "to": "B"})"), "a transition needs conditions"},
      {withTransition(R"({"from": "any", "to": "B", "exitTime": 0.5})"), "an any-state transition needs conditions"},
      {withTransition(R"({"from": "A", "to": "B", "when": [["Of"]]})"), "no parameter named \"Of\""},
      {withTransition(R"({"from": "A", "to": "B", "when": [["Speed", "true"]]})"),
       "\"Speed\" is a number: compare it with >, <, == or !="},
      {withTransition(R"({"from": "A", "to": "B", "when": [["Speed", "==", 1]]})"), "equality is for ints"},
      {withTransition(R"({"from": "A", "to": "B", "when": [["On", ">", 1]]})"), "\"On\" is a bool: use"},
      {withTransition(R"({"from": "A", "to": "B", "when": [["Go", "false"]]})"), "\"false\" means nothing"},
      {ctl(R"("layers": [{"name": "Base", "states": [{"name": "A", "speed": 1e39}]}])"),
       "layers[0].states[0].speed: 1e+39 is out of range"},
      {ctl(R"("layers": [{"name": "Base", "weight": 1.5, "states": [{"name": "A"}]}])"),
       "layers[0].weight: a layer's weight lies between 0 and 1"},
      {ctl(R"("layers": [{"name": "Base", "states": [{"name": "A", "blend1d": {"parameter": "Speed",
         "children": [{"clip": "clip.json", "threshold": 1e39}]}}]}])"),
       "threshold: 1e+39 is out of range"},
      {ctl(R"("layers": [{"name": "Base", "states": [{"name": "A", "blend2d": {"parameters": ["Speed", "Speed"],
         "children": [{"clip": "clip.json", "position": [0, -1e39]}]}}]}])"),
       "-1e+39 is out of range"},
      {withTransition(R"({"from": "A", "to": "B", "exitTime": 1e39})"), "exitTime: 1e+39 is out of range"},
      {withTransition(R"({"from": "A", "to": "B", "exitTime": 1, "duration": 1e39})"),
       "duration: 1e+39 is out of range"},
      {R"({"parameters": [{"name": "X", "type": "double"}], "layers": []})", "\"bool\", \"float\", \"int\" or \"trigger\""},
      {R"({"parameters": [{"name": "X", "type": "int", "default": 1.5}], "layers": []})", "a whole number"},
  };
  for (const auto& [text, message] : controllerCases) {
    AnimFixture f;
    f.Write("clip.json", goodClip);
    f.Write("c.json", text);
    try {
      f.assets.Load<AnimationControllerAsset>("c.json");
      ADD_FAILURE() << "accepted: " << text;
    } catch (const AssetError& e) {
      EXPECT_NE(std::string(e.what()).find(message), std::string::npos) << e.what();
      // Searching backwards from position 0 can match only at the very start, so the message must
      // open with the controller's name. That holds even when the cause is another file, as with
      // missing.json.
      EXPECT_EQ(std::string(e.what()).rfind("c.json: ", 0), 0u) << e.what();
    }
  }
  (void)goodLayers;
}

}  // namespace
}  // namespace cb::test
