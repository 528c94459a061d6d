// The shipped AI fighter template: every reference the controller and character need is
// wired, and it comes to life as each kind without an authoring warning.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ai_fixture.h"
#include "game/ai/ai_type_table.h"
#include "game/authoring_warning.h"

namespace cagebreak {
namespace {

using testing::AIScene;

TEST(AIFighterTemplate, ComesToLifeAsEachKindFullyWired) {
  for (AIType type : {AIType::Ally, AIType::Enemy, AIType::EnemyMelee, AIType::EnemyRocketLauncher, AIType::Boss}) {
    SCOPED_TRACE(static_cast<int>(type));
    AIScene s;
    s.hub->enemyShootDelay = s.hub->bossShootDelay = s.hub->allyShootDelay = 100;
    s.PlayerWithController({0, 0, -10});
    cb::SceneObject& root = s.scene->Instantiate(*s.Template("templates/levels/ai_fighter.json"), cb::Vec3{0, 0, 5},
                                                 cb::Quat::Identity());
    ASSERT_GE(root.childCount(), 3);
    AIController* ai = root.child(2)->GetComponent<AIController>();
    ASSERT_NE(ai, nullptr) << "the third child carries the controller";
    ai->aiType = type;  // as a section sets it before the fighter starts
    s.Begin();
    s.Frames(8);
    Character& c = *ai->character;
    EXPECT_EQ(&c.sceneObject(), &ai->sceneObject());
    EXPECT_EQ(c.meshRenderers.size(), 6u);
    EXPECT_TRUE(c.characterCanvas && c.characterHealthBar && c.popUpText && c.fieldOfView && c.mainBody);
    EXPECT_TRUE(ai->navigationAgent && ai->weapon && ai->meleeWeapon && ai->rocketLauncher && ai->allyFreeTrigger);
    EXPECT_NE(c.animator(), nullptr);
    EXPECT_TRUE(ai->navigationAgent->isOnNavMesh());
    EXPECT_EQ(ai->allyFreeTrigger->enabled(), type == AIType::Ally);
    EXPECT_EQ(ai->sceneObject().name(), ParametersOf(type).name);
    // The bare hub lacks its currency and UI managers; that is the fixture's, not the fighter's.
    std::vector<std::string> fighterLines;
    for (const std::string& line : s.scene->Service<AuthoringWarnings>().lines())
      if (line.find("object \"GameManagers\"") == std::string::npos) fighterLines.push_back(line);
    EXPECT_TRUE(fighterLines.empty()) << fighterLines.front();
  }
}

}  // namespace
}  // namespace cagebreak
