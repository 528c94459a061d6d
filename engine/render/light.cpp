/*
 * Describes both lighting components to their TypeBuilder, field by field; every field that
 * light.h declares is listed here.
 */
#include "engine/render/light.h"

namespace cb {

void DirectionalLight::Describe(TypeBuilder<DirectionalLight>& t) {
  CB_FIELD(t, color);
  CB_FIELD(t, intensity);
  CB_FIELD(t, shadows);
}

void RenderSettings::Describe(TypeBuilder<RenderSettings>& t) {
  CB_FIELD(t, ambientColor);
  CB_FIELD(t, shadowDistance);
  CB_FIELD(t, drawGizmos);
}

}  // namespace cb
