// The colour-blind palette of the shipped scene: under a simulation of protanopia and of
// deuteranopia (Machado, Oliveira and Fernandes 2009, full severity, on linear RGB) every two
// fighter kinds stay at least kApart apart in CIELAB, which the standard green-and-red palette
// does not; the setting recolours the shared materials and puts them back.
#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "engine/app/settings_service.h"
#include "engine/core/scene.h"
#include "game/ui/colour_blind_palette.h"
#include "tests/game/levels/shipped_scene.h"

namespace cagebreak {
namespace {

using Matrix = std::array<std::array<double, 3>, 3>;
constexpr Matrix kNormal{{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};
// Each row gives one output channel as weights of linear red, green and blue. The rows add up to 1
// within rounding, so greys pass through unchanged and only hues shift.
constexpr Matrix kProtanopia{{{0.152286, 1.052583, -0.204868}, {0.114503, 0.786281, 0.099216},
                              {-0.003882, -0.048116, 1.051998}}};
constexpr Matrix kDeuteranopia{{{0.367322, 0.860646, -0.227968}, {0.280085, 0.672501, 0.047413},
                                {-0.011820, 0.042940, 0.968881}}};
// A CIELAB distance of 20 reads as a different colour at a glance, also on a small fighter.
constexpr double kApart = 20;

// Undoes the sRGB encoding, because the matrices and the XYZ weights below apply to linear light.
// An encoded 0.5 becomes about 0.214.
double Linear(double c) { return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); }

std::array<double, 3> SeenLab(const cb::Color& c, const Matrix& m) {
  const std::array<double, 3> lin{Linear(c.r), Linear(c.g), Linear(c.b)};
  std::array<double, 3> rgb{};
  // The weights can leave the displayable range, hence the clamp: pure green under kProtanopia
  // gives 1.053 in red and -0.048 in blue, which become 1 and 0.
  for (int i = 0; i < 3; ++i)
    rgb[i] = std::clamp(m[i][0] * lin[0] + m[i][1] * lin[1] + m[i][2] * lin[2], 0.0, 1.0);
  // Dividing x and z by the white point makes white come out as x = y = z = 1, so it lands on
  // lightness 100 with both colour axes near 0.
  const double x = (0.4124 * rgb[0] + 0.3576 * rgb[1] + 0.1805 * rgb[2]) / 0.95047;
  const double y = 0.2126 * rgb[0] + 0.7152 * rgb[1] + 0.0722 * rgb[2];
  const double z = (0.0193 * rgb[0] + 0.1192 * rgb[1] + 0.9505 * rgb[2]) / 1.08883;
  // The straight piece replaces the cube root near black, where the root grows too steep. The two
  // meet at about 0.207, and t = 0 gives 16/116, which makes the lightness of black 0.
  auto f = [](double t) { return t > 0.008856 ? std::cbrt(t) : 7.787 * t + 16.0 / 116; };
  return {116 * f(y) - 16, 500 * (f(x) - f(y)), 200 * (f(y) - f(z))};
}

// The start value is larger than a real colour distance, so the first pair compared replaces it.
// With fewer than two entries it would stay and satisfy a minimum check, which is why the test
// asserts the entry count first.
struct Closest {
  double distance = 1e9;
  std::string pair;
};

Closest ClosestPair(const std::vector<PaletteEntry>& entries, bool colourBlind, const Matrix& m) {
  Closest worst;
  for (size_t i = 0; i < entries.size(); ++i)
    for (size_t j = i + 1; j < entries.size(); ++j) {
      // The standard colour is read from the live material, so that comparison holds only while
      // the colour-blind setting is off.
      auto colour = [&](const PaletteEntry& e) { return colourBlind ? e.colourBlindColor : e.material->color; };
      const auto a = SeenLab(colour(entries[i]), m), b = SeenLab(colour(entries[j]), m);
      const double d = std::hypot(a[0] - b[0], a[1] - b[1], a[2] - b[2]);
      if (d < worst.distance) worst = {d, entries[i].material->path() + " / " + entries[j].material->path()};
    }
  return worst;
}

TEST(ColourBlindPalette, EveryFighterKindStaysApartForProtanopiaAndDeuteranopia) {
  testing::ShippedScene s;
  s.scene->RunFrame(1 / 60.0f);
  cb::SceneObject* o = s.scene->Find("ColourBlindPalette");
  ASSERT_NE(o, nullptr);
  ColourBlindPalette* palette = o->GetComponent<ColourBlindPalette>();
  ASSERT_NE(palette, nullptr);
  ASSERT_EQ(palette->entries.size(), 8u) << "player, ally, waiting ally and the five enemy kinds";
  for (const PaletteEntry& e : palette->entries) ASSERT_TRUE(e.material);

  struct Case {
    const char* vision;
    const Matrix& matrix;
  };
  for (const Case& c : {Case{"normal", kNormal}, Case{"protanopia", kProtanopia}, Case{"deuteranopia", kDeuteranopia}}) {
    const Closest worst = ClosestPair(palette->entries, true, c.matrix);
    EXPECT_GE(worst.distance, kApart) << c.vision << ": " << worst.pair;
  }
  EXPECT_LT(ClosestPair(palette->entries, false, kDeuteranopia).distance, kApart)
      << "the standard palette is the one that needs the setting";
}

TEST(ColourBlindPalette, TheSettingRecoloursTheSharedMaterialsAndPutsThemBack) {
  testing::ShippedScene s;
  cb::Scene& scene = *s.scene;
  scene.RunFrame(1 / 60.0f);
  ColourBlindPalette* palette = scene.Find("ColourBlindPalette")->GetComponent<ColourBlindPalette>();
  const PaletteEntry ally = palette->entries[1];
  // Saved before the setting changes, since the recolouring overwrites the material's own colour
  // and the last check needs the old value.
  const cb::Color standard = ally.material->color;
  cb::SettingsService& settings = scene.Service<cb::SettingsService>();
  // Starts from a copy of the current settings so that Change alters this one field and keeps the
  // rest.
  cb::Settings on = settings.current();
  on.colourBlind = true;
  settings.Change(on);
  scene.RunFrame(1 / 60.0f);
  EXPECT_EQ(ally.material->color, ally.colourBlindColor);
  // Loading by path gets the material as other users of that asset would, so a recoloured private
  // copy would fail here.
  EXPECT_EQ(scene.assets().Load<cb::Material>(ally.material->path())->color, ally.colourBlindColor)
      << "the very asset every ally wears";
  on.colourBlind = false;
  settings.Change(on);
  scene.RunFrame(1 / 60.0f);
  EXPECT_EQ(ally.material->color, standard);
}

}  // namespace
}  // namespace cagebreak
