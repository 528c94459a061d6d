// What the player sees of the shipped scene's screens, measured on the laid-out UI and the
// real camera (screen pixels, y up from the bottom): the start screen hides the scene behind
// it, nothing of the HUD extras sits on the HUD, the field ahead of the player shows below the
// HUD in portrait and landscape, and the overhead texts are big enough to read on a phone.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/ui/ui_canvas.h"
#include "engine/ui/ui_graphic.h"
#include "engine/ui/ui_text.h"
#include "engine/ui/ui_walk.h"
#include "game/combat/character.h"
#include "game/flow/game_managers.h"
#include "game/player/player_controller.h"
#include "game/ui/ui_fade_out.h"
#include "tests/game/levels/shipped_scene.h"

namespace cagebreak {
namespace {

constexpr float kFrame = 1 / 60.0f;

struct Drawn {
  std::string path;  // the graphic's object path, e.g. "UI/Hud/CoinIcon"
  cb::UIRectArea area;
  float alpha;       // colour alpha times the groups' alpha
  bool text;
};

std::string PathOf(const cb::SceneObject& o) {
  return o.parent() ? PathOf(*o.parent()) + "/" + o.name() : o.name();
}

std::vector<Drawn> DrawnScreenUI(const cb::Scene& scene) {
  std::vector<Drawn> out;
  cb::WalkUI(scene, true, [&](const cb::UIVisit& v) {
    out.push_back({PathOf(v.graphic.sceneObject()), v.area, v.graphic.color.a * v.group.alpha,
                   v.graphic.sceneObject().GetComponent<cb::UIText>() != nullptr});
  });
  return out;
}

const Drawn& Find(const std::vector<Drawn>& drawn, const std::string& path) {
  for (const Drawn& d : drawn)
    if (d.path == path) return d;
  ADD_FAILURE() << "nothing drawn at " << path;
  static const Drawn none{};
  return none;
}

bool Overlap(const cb::UIRectArea& a, const cb::UIRectArea& b) {
  return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
}

bool StartsWith(const std::string& s, const std::string& prefix) { return s.rfind(prefix, 0) == 0; }

TEST(ShippedScreens, TheStartScreenHidesTheSceneAndTheHudExtrasKeepOffTheHud) {
  testing::ShippedScene s;
  s.scene->RunFrame(kFrame);
  const std::vector<Drawn> drawn = DrawnScreenUI(*s.scene);
  size_t dim = drawn.size();
  for (size_t i = 0; i < drawn.size(); ++i)
    if (drawn[i].path == "UI/StartScreen/Dim") dim = i;
  ASSERT_LT(dim, drawn.size());
  EXPECT_EQ(drawn[dim].alpha, 1) << "opaque: neither the player nor its health bar shows through";
  EXPECT_LE(drawn[dim].area.min.x, 0);
  EXPECT_LE(drawn[dim].area.min.y, 0);
  EXPECT_GE(drawn[dim].area.max.x, 540);
  EXPECT_GE(drawn[dim].area.max.y, 960);
  for (size_t i = dim + 1; i < drawn.size(); ++i)
    EXPECT_TRUE(StartsWith(drawn[i].path, "UI/StartScreen/") || drawn[i].alpha == 0)
        << drawn[i].path << " is drawn over the start screen";
  // The joystick's canvas comes before the screens', so the win and lose screens cover it.
  size_t joystick = drawn.size(), winScreen = drawn.size();
  for (size_t i = 0; i < drawn.size(); ++i) {
    if (StartsWith(drawn[i].path, "Joystick/") && joystick == drawn.size()) joystick = i;
    if (StartsWith(drawn[i].path, "UI/WinScreen/")) winScreen = std::min(winScreen, i);
  }
  EXPECT_LT(joystick, winScreen);

  const Drawn& fps = Find(drawn, "HUDExtras/FPSCounter");
  for (const char* hud : {"UI/Hud/CoinIcon", "UI/Hud/Coins", "UI/Hud/LevelLabel", "UI/Hud/Level",
                          "UI/Hud/BossHealth/Background"})
    EXPECT_FALSE(Overlap(fps.area, Find(drawn, hud).area)) << "the frame rate sits on " << hud;
}

// With the camera on a player in the open field: a point d units ahead of it on the floor shows
// below the lowest part of the HUD (the boss bar), and so does the player itself.
TEST(ShippedScreens, TheFieldAheadShowsBelowTheHudInPortraitAndLandscape) {
  struct Shape {
    cb::Vec2 screen;
    float ahead;  // world units of floor that must show
  } shapes[] = {{{540, 960}, 30}, {{960, 540}, 20}};
  for (const Shape& shape : shapes) {
    SCOPED_TRACE(shape.screen.x);
    testing::ShippedScene s;
    s.scene->Service<cb::Input>().SetScreenSize(static_cast<int>(shape.screen.x), static_cast<int>(shape.screen.y));
    GameManagers* hub = s.StartFirstLevel();
    PlayerController* player = hub->player->GetComponent<PlayerController>();
    player->transform().SetPosition({0, 0.51f, -14});
    for (int i = 0; i < 120; ++i) s.scene->RunFrame(kFrame);  // the camera has caught up

    float hudBottom = shape.screen.y;
    for (const Drawn& d : DrawnScreenUI(*s.scene))
      if (StartsWith(d.path, "UI/Hud/")) hudBottom = std::min(hudBottom, d.area.min.y);
    EXPECT_LT(shape.screen.y - hudBottom, 0.25f * shape.screen.y) << "the HUD's band stays a band";
    const cb::Camera& camera = *hub->mainCamera->GetComponent<cb::Camera>();
    const cb::Vec3 feet = player->transform().position() - cb::Vec3{0, 0.51f, 0};
    for (float d = 0; d <= shape.ahead; d += 5) {
      const cb::Vec3 at = camera.WorldToScreenPoint(feet + cb::Vec3{0, 0, -d}, shape.screen);
      EXPECT_LT(at.y, hudBottom) << d << " units ahead is under the HUD";
      EXPECT_GT(at.y, 0) << d << " units ahead is off the bottom";
    }
  }
}

// Overhead texts measured in screen pixels at 540 x 960: the em size of the player's ally badge
// and of an enemy's damage number at fighting distance. DejaVu's capitals are 0.73 em, so 28 px
// em gives capitals of about 20 px. The pop-up rises from above the badge, so "+1" never
// stands beside the count.
TEST(ShippedScreens, OverheadTextsAreBigEnoughForAPhoneAndThePopUpClearsTheBadge) {
  testing::ShippedScene s;
  GameManagers* hub = s.StartFirstLevel();
  Character& player = *hub->player->GetComponent<PlayerController>()->character;
  player.transform().SetPosition({0, 0.51f, -14});
  for (int i = 0; i < 120; ++i) s.scene->RunFrame(kFrame);
  const cb::Camera& camera = *hub->mainCamera->GetComponent<cb::Camera>();
  const cb::Vec2 screen{540, 960};
  auto emPixels = [&](const cb::UIText& text) {
    const cb::Vec3 at = text.transform().position();
    // The pop-up's text stands at scale 0 until it rises: measure it at its canvas's scale.
    const float worldEm = text.fontSize * text.sceneObject().parent()->transform().lossyScale().y;
    const cb::Vec3 a = camera.WorldToScreenPoint(at, screen);
    const cb::Vec3 b = camera.WorldToScreenPoint(at + cb::Vec3{0, worldEm, 0}, screen);
    return b.y - a.y;
  };
  EXPECT_GE(emPixels(*player.playerAllyAmount), 28) << "the ally badge";
  EXPECT_GE(emPixels(*player.popUpText), 28) << "the player's pop-up";
  ASSERT_FALSE(hub->enemies.empty());
  // The nearest enemy, about where a fight happens.
  const Character* enemy = nullptr;
  for (const auto& e : hub->enemies)
    if (const Character* c = e ? e->GetComponent<Character>() : nullptr;
        c && (!enemy || cb::Distance(c->transform().position(), player.transform().position()) <
                            cb::Distance(enemy->transform().position(), player.transform().position())))
      enemy = c;
  ASSERT_NE(enemy, nullptr);
  EXPECT_GE(emPixels(*enemy->popUpText), 24)
      << "a damage number " << cb::Distance(enemy->transform().position(), player.transform().position()) << " units off";

  const cb::UIRect& badge = *player.playerAllyAmount->sceneObject().GetComponent<cb::UIRect>();
  const cb::UIRect& popUp = *player.popUpFadeOut->sceneObject().GetComponent<cb::UIRect>();
  const float badgeTop = badge.sceneObject().transform().localPosition().y + badge.sizeDelta.y / 2;
  const float popUpBottom = popUp.sceneObject().transform().localPosition().y - popUp.sizeDelta.y / 2;
  EXPECT_GE(popUpBottom, badgeTop - 8) << "the pop-up starts on the badge";
}

}  // namespace
}  // namespace cagebreak
