// The shipped fighter: its template loads with every part, its controller offers what the
// game sets, and its clips call back into the fighter at the moments the game relies on.
#include <cstring>

#include <gtest/gtest.h>

#include "engine/anim/animation_controller.h"
#include "engine/anim/register.h"
#include "engine/core/scene.h"
#include "engine/core/template_asset.h"
#include "engine/fx/register.h"
#include "engine/mesh/register.h"
#include "engine/mesh/renderer.h"
#include "engine/scene/register.h"

namespace cb::test {
namespace {

// Stands in for the game's character: the operations the clips call.
class FighterEvents : public Component {
  CB_COMPONENT(FighterEvents, Component)
 public:
  // Each call leaves one text in `log`, so the tests can compare both the order and the number of
  // calls; PlayFootstepSound(2), for example, adds "Step2".
  void MeleeDamageCurrentTarget() { log.push_back("Melee"); }
  void PlayFootstepSound(int32_t n) { log.push_back("Step" + std::to_string(n)); }
  // Besides logging, this sets the layer's weight to 0, which the layer test reads back. It looks
  // the controller up on its own object, so the component has to sit beside an
  // AnimationController.
  void SetLayerWeightOff(int32_t layer) {
    log.push_back("LayerOff" + std::to_string(layer));
    GetComponent<AnimationController>()->SetLayerWeight(layer, 0);
  }
  std::vector<std::string> log;
};

void FighterEvents::Describe(TypeBuilder<FighterEvents>& t) {
  // The operations are registered under text names, so renaming a method here without keeping its
  // text would cut off whatever calls it by that name.
  t.Operation("MeleeDamageCurrentTarget", &FighterEvents::MeleeDamageCurrentTarget);
  t.Operation("PlayFootstepSound", &FighterEvents::PlayFootstepSound);
  t.Operation("SetLayerWeightOff", &FighterEvents::SetLayerWeightOff);
}

class ShippedFighter : public ::testing::Test {
 protected:
  // The scene's options take the address of `assets`, so `assets` must be declared before `scene`:
  // members are built in declaration order and destroyed in reverse, which keeps the library alive
  // for as long as the scene.
  ShippedFighter() : assets("assets"), scene(Scene::Options{3, false, &assets}) {
    // Types and asset loaders are registered before the template is loaded below, since loading it
    // and instantiating it draw on them.
    RegisterAnimTypes(types);
    RegisterFxTypes(types);
    RegisterMeshTypes(types);
    RegisterAnimAssets(assets);
    RegisterMeshAssets(assets);
    RegisterSceneAssets(assets, types);
    fighter = &scene.Instantiate(*assets.Load<TemplateAsset>("templates/fighter.json"));
    // The receiver is added before the first frame runs, so no call from a clip played by `Run`
    // comes too early to be logged.
    events = &fighter->AddComponent<FighterEvents>();
    animator = fighter->GetComponent<AnimationController>();
  }
  void Run(float seconds) {
    // Adding 0.5 before the cast rounds to the nearest whole number of 0.02 s frames, so a float
    // quotient just under a whole number does not lose a frame: 0.04 s gives 2 frames, 0.1 s gives
    // 5 and 1.2 s gives 60.
    for (int i = 0; i < static_cast<int>(seconds / 0.02f + 0.5f); ++i) scene.RunFrame(0.02f);
  }
  int Count(const std::string& entry) const {
    return static_cast<int>(std::count(events->log.begin(), events->log.end(), entry));
  }
  TypeRegistry types;
  AssetLibrary assets;
  Scene scene;
  SceneObject* fighter;
  FighterEvents* events;
  AnimationController* animator;
};

TEST_F(ShippedFighter, ControllerOffersEveryParameterTheGameSets) {
  ASSERT_NE(animator, nullptr);
  struct Expect {
    const char* name;
    ParameterKind kind;
  };
  // Name and kind are checked together: a "Shoot" that exists as a Bool rather than a Trigger
  // fails here.
  for (Expect e : {Expect{"Speed", ParameterKind::Float}, Expect{"Targetted", ParameterKind::Bool},
                   Expect{"directionX", ParameterKind::Float}, Expect{"directionY", ParameterKind::Float},
                   Expect{"Stopped", ParameterKind::Bool}, Expect{"MeleePatrol", ParameterKind::Bool},
                   Expect{"Melee", ParameterKind::Bool}, Expect{"Peasant", ParameterKind::Bool},
                   Expect{"IsBoss", ParameterKind::Bool}, Expect{"Victory", ParameterKind::Bool},
                   Expect{"Shoot", ParameterKind::Trigger}, Expect{"MeleeAttack", ParameterKind::Trigger},
                   Expect{"MeleeAttackIndex", ParameterKind::Int}, Expect{"TakeHit", ParameterKind::Trigger}}) {
    EXPECT_TRUE(animator->HasParameter(e.name, e.kind)) << e.name << " as a " << ParameterKindName(e.kind);
  }
  ASSERT_EQ(animator->layerCount(), 2);
  EXPECT_EQ(animator->GetLayerWeight(1), 0) << "the upper body waits for SetLayerWeightOn";
  EXPECT_EQ(animator->currentStateName(0), "Lokomotion");
  EXPECT_TRUE(animator->Play("Lokomotion", 0, 0.5f));
}

TEST_F(ShippedFighter, BodyPartsAreBodyRenderersTheGameCanRecolour) {
  std::vector<std::string> parts;
  // The names are compared as an ordered list, so an added, missing or reordered body part fails
  // the test.
  for (BodyRenderer* r : fighter->GetComponentsInChildren<BodyRenderer>(true)) parts.push_back(r->sceneObject().name());
  EXPECT_EQ(parts, (std::vector<std::string>{"Body", "HeadMesh", "ArmLMesh", "ArmRMesh", "LegLMesh", "LegRMesh"}));
  // One colour per kind of fighter, so the kinds can be told apart.
  std::vector<Color> colours;
  for (const char* m : {"player", "ally", "enemy", "enemy_melee", "enemy_rocket_launcher", "enemy_peasant", "boss"}) {
    Color c = assets.Load<Material>(std::string("materials/fighter_") + m + ".json")->color;
    // Each colour is compared with those already collected, which covers every pair: the seventh
    // material is checked against six others.
    for (const Color& o : colours) EXPECT_FALSE(c == o) << m;
    colours.push_back(c);
  }
}

TEST_F(ShippedFighter, RunningStepsLeftThenRightAndEveryClipBinds) {
  animator->SetFloat("Speed", 1);
  Run(1.2f);  // two passes of the 0.6 s run
  // GoogleTest evaluates the streamed message only when the check fails, so `front()` is not
  // called on an empty list.
  EXPECT_TRUE(animator->bindProblems().empty()) << animator->bindProblems().front();
  // The whole log is compared, so a doubled or missing step, or any other operation called while
  // running, fails as well.
  EXPECT_EQ(events->log, (std::vector<std::string>{"Step1", "Step2", "Step1", "Step2"}));
  SceneObject* legL = fighter->FindChild("Model")->FindChild("LegL");
  EXPECT_GT(Angle(legL->transform().localRotation(), Quat::Identity()), 10) << "the legs swing";
}

TEST_F(ShippedFighter, MeleeAttacksStrikeOnceAndReturnToLokomotion) {
  Run(0.1f);
  for (int index : {3, 2, 1}) {
    // Clearing the log makes the count below belong to this attack alone.
    events->log.clear();
    // The index and the trigger are both set before the next frame, so the controller has the new
    // index when it handles the trigger.
    animator->SetInteger("MeleeAttackIndex", index);
    animator->SetTrigger("MeleeAttack");
    // Two frames are enough to be in the attack's state; the 50 frames after them must hold the
    // single strike and the way back.
    Run(0.04f);
    EXPECT_EQ(animator->currentStateName(0), "MeleeAttack" + std::to_string(index));
    Run(1.0f);
    EXPECT_EQ(Count("Melee"), 1) << "attack " << index;
    EXPECT_EQ(animator->currentStateName(0), "Lokomotion");
  }
}

TEST_F(ShippedFighter, ShotsAndHitsUseLayerOneAndHandItBack) {
  Run(0.1f);
  for (const char* trigger : {"Shoot", "TakeHit"}) {
    animator->SetLayerWeight(1, 1);  // SetLayerWeightOn(1)
    animator->SetTrigger(trigger);
    Run(0.1f);
    EXPECT_EQ(animator->currentStateName(1), trigger);
    EXPECT_EQ(animator->GetLayerWeight(1), 1);
    // With the 5 frames above this makes 30 since the trigger. The weight was still 1 after the
    // first 5, so the drop to 0 has to happen in between, through the fighter's SetLayerWeightOff.
    Run(0.5f);
    EXPECT_EQ(animator->GetLayerWeight(1), 0) << trigger;
    EXPECT_EQ(animator->currentStateName(1), "Empty");
  }
  // The log is not cleared between the triggers, so the total is one call for "Shoot" and one for
  // "TakeHit".
  EXPECT_EQ(Count("LayerOff1"), 2);
}

TEST_F(ShippedFighter, StoppedAndVictoryPoses) {
  Run(0.1f);
  animator->SetBool("Stopped", true);
  Run(0.5f);
  EXPECT_EQ(animator->currentStateName(0), "Stopped");
  EXPECT_LT(fighter->FindChild("Model")->transform().localPosition().y, 0.5f) << "sits down in the cage";
  // A bool keeps its value until it is set again, so each pose's flag is cleared in the same gap
  // between frames in which the next one is set.
  animator->SetBool("Stopped", false);
  animator->SetBool("Victory", true);
  Run(0.5f);
  EXPECT_EQ(animator->currentStateName(0), "Victory");
  animator->SetBool("Victory", false);
  animator->SetBool("Targetted", true);
  Run(0.5f);
  EXPECT_EQ(animator->currentStateName(0), "Strafe");
}

// Every local transform below `a` and below `b`, bit for bit, the trees walked side by side.
void ExpectSamePoses(const SceneObject& a, const SceneObject& b, const std::string& at) {
  const Transform &ta = a.transform(), &tb = b.transform();
  const Vec3 pa = ta.localPosition(), pb = tb.localPosition(), sa = ta.localScale(), sb = tb.localScale();
  const Quat ra = ta.localRotation(), rb = tb.localRotation();
  // Comparing bytes is stricter than comparing floats: 0.0 and -0.0 are equal as numbers but
  // differ here.
  EXPECT_EQ(std::memcmp(&pa, &pb, sizeof pa), 0) << at << a.name() << " position";
  EXPECT_EQ(std::memcmp(&ra, &rb, sizeof ra), 0) << at << a.name() << " rotation";
  EXPECT_EQ(std::memcmp(&sa, &sb, sizeof sa), 0) << at << a.name() << " scale";
  // The loop indexes both child lists with one counter, so unequal counts must stop it. ASSERT_EQ
  // leaves just this call; the walk goes on with the siblings, and the caller looks at HasFailure.
  ASSERT_EQ(a.children().size(), b.children().size());
  for (size_t i = 0; i < a.children().size(); ++i) ExpectSamePoses(*a.children()[i], *b.children()[i], at);
}

TEST_F(ShippedFighter, FightersSharingASceneMixTheirPosesAsEachWouldAlone) {
  // The scene's fighters are mixed one after another in one shared place: another fighter in
  // another phase (and a layout of fewer channels) between two frames must leave no trace.
  Scene lone(Scene::Options{3, false, &assets});
  const auto& fighterTemplate = *assets.Load<TemplateAsset>("templates/fighter.json");
  SceneObject& alone = lone.Instantiate(fighterTemplate);
  alone.AddComponent<FighterEvents>();
  SceneObject& other = scene.Instantiate(fighterTemplate);
  other.AddComponent<FighterEvents>();
  SceneObject& small = scene.CreateObject("Small");
  scene.CreateObject("Text", &small);
  auto& popup = small.AddComponent<AnimationController>();
  popup.controller = assets.Load<AnimationControllerAsset>("anim/popup/popup_controller.json");
  // These two get identical input on every frame, one in the shared scene and one alone; `second`
  // and `popup` are the disturbance.
  AnimationController* both[] = {animator, alone.GetComponent<AnimationController>()};
  AnimationController* second = other.GetComponent<AnimationController>();
  for (int frame = 0; frame < 90; ++frame) {
    for (AnimationController* a : both) {
      // The speed climbs from 0 to 0.49 and starts again at frame 50, so the compared poses keep
      // changing.
      a->SetFloat("Speed", 0.01f * static_cast<float>(frame % 50));
      if (frame == 20) {
        a->SetLayerWeight(1, 1);
        a->SetTrigger("Shoot");
      }
      if (frame == 60) a->SetBool("Targetted", true);
    }
    second->SetFloat("Speed", 1);
    // This is true at frames 5, 35 and 65, which start attacks 1, 2 and 3.
    if (frame % 30 == 5) {
      second->SetInteger("MeleeAttackIndex", 1 + frame / 30);
      second->SetTrigger("MeleeAttack");
    }
    if (frame % 10 == 0) popup.SetTrigger("Activate");
    scene.RunFrame(0.02f);
    lone.RunFrame(0.02f);
    ExpectSamePoses(*fighter, alone, "frame " + std::to_string(frame) + ": ");
    // Stopping at the first differing frame keeps the report to where the poses parted instead of
    // repeating it for the frames that follow.
    if (HasFailure()) return;
  }
  // Ending in Strafe shows that the flag set at frame 60 took effect, so the comparison covered a
  // change of state as well.
  EXPECT_EQ(animator->currentStateName(0), "Strafe");
}

}  // namespace
}  // namespace cb::test
