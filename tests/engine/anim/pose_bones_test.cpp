// The objects a controller writes are looked up once and kept: they must follow the objects
// themselves, wherever they move in the tree, and be dropped the moment one is destroyed, by
// itself or with its parent (run under AddressSanitizer, a write to a freed bone fails).
#include <gtest/gtest.h>

#include "anim_fixture.h"

namespace cb::test {
namespace {

// Arm and Leg swing on the x axis every frame, Hand holds still beside them.
AnimationController& Swinging(AnimFixture& f, bool still) {
  if (still) {
    f.Write("swing.json", R"({"length": 1, "curves": [{"path": "Arm", "position": [[0, 2,0,0]]},
      {"path": "Leg", "position": [[0, 3,0,0]]}, {"path": "Arm/Hand", "position": [[0, 4,0,0]]}]})");
  } else {
    f.Write("swing.json", R"({"length": 1, "curves": [{"path": "Arm", "position": [[0, 0,0,0], [1, 10,0,0]]},
      {"path": "Leg", "position": [[0, 0,0,0], [1, 10,0,0]]}, {"path": "Arm/Hand", "position": [[0, 4,0,0]]}]})");
  }
  return f.Controller(R"({"layers": [{"name": "Base", "states": [{"name": "Swing", "clip": "swing.json"}]}]})");
}

TEST(PoseBones, FollowAReparentedBoneAndDropADestroyedOne) {
  for (bool still : {false, true}) {
    SCOPED_TRACE(still ? "a pose that holds still" : "a moving pose");
    AnimFixture f;
    auto& c = Swinging(f, still);
    f.Run(3);
    const float legX = f.leg->transform().localPosition().x;

    // Moved under the hand, the leg is still the object the clip's path named when it bound.
    ASSERT_TRUE(f.leg->SetParent(f.hand, false));
    f.leg->transform().SetLocalPosition({-5, 0, 0});
    f.Run(1);
    if (still) EXPECT_EQ(f.leg->transform().localPosition().x, 3);
    else EXPECT_GT(f.leg->transform().localPosition().x, legX);

    // The leg goes with the arm it now sits under; the frames after the memory is released
    // write nothing there, and the controller goes on.
    f.scene.Destroy(f.arm);
    f.Run(3);
    EXPECT_TRUE(c.isActiveAndEnabled());

    // A bone destroyed while its controller is off is not written when it comes back on.
    AnimFixture g;
    auto& off = Swinging(g, still);
    g.Run(1);
    off.SetEnabled(false);
    g.scene.Destroy(g.leg);
    g.Run(2);
    off.SetEnabled(true);
    g.Run(2);
    EXPECT_EQ(g.arm->transform().localPosition().x, still ? 2.0f : 3.0f) << "the other bones go on (three frames of 0.1 s)";
  }
}

}  // namespace
}  // namespace cb::test
