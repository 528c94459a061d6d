#pragma once
// The colour-blind palette: while the player's setting is on, each listed fighter material
// wears its colour-blind colour, chosen so that every fighter kind stays apart for protanopia
// and deuteranopia (the two red-green blindnesses that the standard green allies and red
// enemies fall into). The materials are the shared assets every fighter wears, so one change
// recolours every fighter of the kind; the standard colours come back when the setting goes off
// or this component goes away.
#include <vector>

#include "engine/core/component.h"
#include "engine/math/color.h"
#include "engine/mesh/material.h"

namespace cagebreak {

struct PaletteEntry {
  CB_RECORD(PaletteEntry)
  cb::AssetRef<cb::Material> material;
  cb::Color colourBlindColor;
};

class ColourBlindPalette : public cb::Component {
  CB_COMPONENT(ColourBlindPalette, cb::Component)
 public:
  std::vector<PaletteEntry> entries;

  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void Wear(bool colourBlind);
  std::vector<cb::Color> standard_;  // each entry's colour as loaded
  long long appliedRevision_ = -1;
  bool worn_ = false;
};

}  // namespace cagebreak
