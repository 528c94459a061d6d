// Sounds played at fighters or at the world origin, the random pitch roll, and the body-hit rule.
#include <gtest/gtest.h>

#include "combat_fixture.h"
#include "engine/audio/sound_source.h"

namespace cagebreak {
namespace {

using testing::CombatScene;

TEST(SoundManager, PlaysAtTheCharacterAsItsChildOrAtTheOriginWithNoParent) {
  CombatScene s;
  Character& enemy = s.AI(AIType::Enemy, {3, 0, 4}, "Enemy");
  cb::SceneObject* atFighter = s.sounds->PlaySound(&enemy, s.sounds->die, 0.5f);
  cb::SceneObject* atOrigin = s.sounds->PlaySound(nullptr, s.sounds->rocketLauncherExplode, 0.25f);
  ASSERT_TRUE(atFighter && atOrigin);
  EXPECT_EQ(atFighter->parent(), &enemy.sceneObject());
  EXPECT_EQ(atFighter->transform().position(), (cb::Vec3{3, 0, 4}));
  EXPECT_EQ(atOrigin->parent(), nullptr);
  EXPECT_EQ(atOrigin->transform().position(), cb::Vec3::Zero());
  auto* source = atOrigin->GetComponent<cb::SoundSource>();
  EXPECT_EQ(source->volume, 0.25f);
  EXPECT_TRUE(source->IsPlaying());
  EXPECT_EQ(s.PlayedCount("sounds/rocket_launcher_explode.wav"), 1);

  // The shipped template removes itself once it has played; the one at the fighter goes with it.
  s.scene->Destroy(enemy.sceneObject().parent());
  cb::Ref<cb::SceneObject> origin = atOrigin;
  s.Frames(static_cast<int>(s.sounds->rocketLauncherExplode->duration() / testing::kFrame) + 4);
  EXPECT_FALSE(origin);
}

// One sound in N gets a pitch drawn from [minimum, maximum]; the others keep the template's.
TEST(SoundManager, PitchRollsWithProbabilityOneAndFour) {
  struct Case { int probability; int lowest, highest; };
  for (Case c : {Case{1, 400, 400}, Case{4, 70, 130}}) {
    CombatScene s(11);
    s.hub->randomPitchProbability = c.probability;
    int varied = 0;
    for (int i = 0; i < 400; ++i) {
      cb::SceneObject* o = s.sounds->PlaySound(nullptr, s.sounds->footstep1, 1);
      const float pitch = o->GetComponent<cb::SoundSource>()->pitch;
      if (pitch != 1.0f) {
        ++varied;
        EXPECT_GE(pitch, 0.8f);
        EXPECT_LE(pitch, 1.2f);
      }
    }
    EXPECT_GE(varied, c.lowest) << "probability " << c.probability;
    EXPECT_LE(varied, c.highest) << "probability " << c.probability;
  }
}

TEST(SoundManager, GetFieldValueReadsAClipFieldByName) {
  CombatScene s;
  auto* clip = SoundManager::GetFieldValue<SoundManager::Clip>(*s.sounds, "footstep2");
  ASSERT_NE(clip, nullptr);
  EXPECT_EQ(clip->get(), s.sounds->footstep2.get());
  EXPECT_EQ(SoundManager::GetFieldValue<SoundManager::Clip>(*s.sounds, "footstep3"), nullptr);
  EXPECT_EQ(SoundManager::GetFieldValue<float>(*s.sounds, "footstep1"), nullptr) << "wrong kind";
}

// A fighter sounds when its body strikes something while its squared speed (after the
// contact, as the physics world reports it) is above the threshold, and never when it meets a
// bullet or a dead body, or while it is dead itself. It slides onto the floor at a glancing
// angle, so that it keeps its speed along the floor through the contact.
TEST(RagdollFallSoundPlayer, BodyHitRule) {
  struct Case { const char* what; float speed; const char* otherTag; int otherLayer; bool dead; bool sounds; };
  const Case cases[] = {
      {"fast onto the floor", 8, "Untagged", 0, false, true},
      {"slowly onto the floor", 3, "Untagged", 0, false, false},
      {"onto a bullet", 8, "Bullet", 0, false, false},
      {"onto a dead body", 8, "Untagged", 11, false, false},
      {"already dead", 8, "Untagged", 0, true, false},
  };
  for (const Case& c : cases) {
    CombatScene s;
    s.hub->minimumHitSoundVelocity = 25;  // a squared speed: 5 units per second
    Character& f = s.AI(AIType::Enemy, {0, 0.3f, 0}, "Enemy");
    cb::SceneObject& floor = s.scene->CreateObject("Floor");
    floor.SetTag(c.otherTag);
    floor.SetLayer(c.otherLayer);
    floor.transform().SetPosition({0, -0.5f, 0});
    floor.AddComponent<cb::BoxCollider>().size = {100, 1, 100};
    if (c.dead) f.mainCollider->isTrigger = true;
    s.Frames(1);
    f.mainBody->SetVelocity({c.speed, -2, 0});
    s.Frames(30);
    EXPECT_EQ(s.PlayedCount("sounds/body_hit.wav"), c.sounds ? 1 : 0) << c.what;
  }
}

TEST(RagdollFallSoundPlayer, ASquaredSpeedEqualToTheThresholdMakesNoSound) {
  CombatScene s;
  s.hub->minimumHitSoundVelocity = 25;
  Character& f = s.AI(AIType::Enemy, {0, 5, 0}, "Enemy");
  cb::SceneObject& floor = s.scene->CreateObject("Floor");
  auto& floorShape = floor.AddComponent<cb::BoxCollider>();
  s.Frames(1);
  auto* player = f.GetComponent<RagdollFallSoundPlayer>();
  cb::Collision touch;
  touch.collider = &floorShape;
  f.mainBody->SetVelocity({3, 4, 0});  // squared length exactly 25
  player->OnCollisionEnter(touch);
  EXPECT_EQ(s.PlayedCount("sounds/body_hit.wav"), 0);
  f.mainBody->SetVelocity({3, 4.01f, 0});
  player->OnCollisionEnter(touch);
  EXPECT_EQ(s.PlayedCount("sounds/body_hit.wav"), 1);
}

}  // namespace
}  // namespace cagebreak
