#include "engine/render/light.h"

namespace cb {

void DirectionalLight::Describe(TypeBuilder<DirectionalLight>& t) {
  t.Field("color", &DirectionalLight::color);
  t.Field("intensity", &DirectionalLight::intensity);
  t.Field("shadows", &DirectionalLight::shadows);
}

void RenderSettings::Describe(TypeBuilder<RenderSettings>& t) {
  t.Field("ambientColor", &RenderSettings::ambientColor);
  t.Field("shadowDistance", &RenderSettings::shadowDistance);
  t.Field("drawGizmos", &RenderSettings::drawGizmos);
}

}  // namespace cb
