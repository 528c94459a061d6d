/*
 * Swaps material colours when the colour-blind setting changes. Start records the standard
 * colours, Update watches the settings revision, and Wear does the swap.
 */
#include "game/ui/colour_blind_palette.h"

#include "engine/app/settings_service.h"
#include "engine/core/scene.h"

namespace cagebreak {

void PaletteEntry::Describe(cb::TypeBuilder<PaletteEntry>& t) {
  CB_FIELD(t, material);
  CB_FIELD(t, colourBlindColor);
}

void ColourBlindPalette::Describe(cb::TypeBuilder<ColourBlindPalette>& t) {
  CB_FIELD(t, entries);
}

// The colours must be recorded before the first Wear, which Update may trigger at once. An entry
// without a material still gets a place, so the indexes of both lists match.
void ColourBlindPalette::Start() {
  standard_.clear();
  for (const PaletteEntry& e : entries) standard_.push_back(e.material ? e.material->color : cb::Color::White());
  Update();
}

void ColourBlindPalette::Update() {
  const cb::SettingsService& settings = scene().Service<cb::SettingsService>();
  if (settings.revision() == appliedRevision_) return;
  appliedRevision_ = settings.revision();
  Wear(settings.current().colourBlind);
}

// The materials are shared and outlive this component, so their colours are put back.
void ColourBlindPalette::OnDestroy() { Wear(false); }

void ColourBlindPalette::Wear(bool colourBlind) {
  if (colourBlind == worn_) return;
  worn_ = colourBlind;
  for (size_t i = 0; i < entries.size() && i < standard_.size(); ++i)
    if (cb::Material* m = entries[i].material.get()) m->color = colourBlind ? entries[i].colourBlindColor : standard_[i];
}

}  // namespace cagebreak
