/*
 * Holds the shader text for four vertex and fragment pairs: lit meshes, the shadow depth pass,
 * lines and UI. Each vertex stage passes values to its partner through out variables that the
 * fragment stage declares again as in with the same name and type, so a change to one has to be
 * made in both. The shadow pair supplies the depth that ShadowFactor in the mesh fragment shader
 * compares against, averaging four nearby lookups. Position, uv and colour keep the same attribute
 * slots in the programs that read them.
 */
#include "engine/render/shaders.h"

namespace cb::shaders {

// Attribute slots shared by every mesh program: 0 position, 1 normal, 2 uv, 3 colour,
// 4..7 the instance's model matrix columns, 8 the instance's tint.
const char* const kMeshVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
layout(location = 4) in vec4 aModel0;
layout(location = 5) in vec4 aModel1;
layout(location = 6) in vec4 aModel2;
layout(location = 7) in vec4 aModel3;
layout(location = 8) in vec4 aTint;
uniform mat4 uViewProjection;
uniform mat4 uLightViewProjection;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
out vec4 vLightSpace;
void main() {
  mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
  vec4 world = model * vec4(aPosition, 1.0);
  vWorld = world.xyz;
  vNormal = mat3(model) * aNormal;
  vUv = aUv;
  vColor = aColor * aTint;
  vLightSpace = uLightViewProjection * world;
  gl_Position = uViewProjection * world;
}
)";

// Shading: 0 smooth lit, 1 flat lit (one normal per triangle from the screen-space
// derivatives of the world position: the faceted low-poly look), 2 unlit.
const char* const kMeshFragment = R"(
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
in vec4 vLightSpace;
uniform vec4 uColor;
uniform vec3 uEmission;
uniform int uShading;
uniform int uHasTexture;
uniform sampler2D uTexture;
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform vec3 uCameraPosition;
uniform int uShadows;
uniform sampler2DShadow uShadowMap;
uniform float uShadowTexel;
layout(location = 0) out vec4 fragColor;

float ShadowFactor(vec3 n) {
  vec3 p = vLightSpace.xyz / vLightSpace.w * 0.5 + 0.5;
  if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
  // Slope-scaled bias against shadow acne on surfaces turned away from the light.
  float bias = max(0.0025 * (1.0 - dot(n, -uLightDirection)), 0.0008);
  float sum = 0.0;
  for (int x = -1; x <= 1; x += 2)
    for (int y = -1; y <= 1; y += 2)
      sum += texture(uShadowMap, vec3(p.xy + vec2(float(x), float(y)) * 0.5 * uShadowTexel, p.z - bias));
  return sum * 0.25;
}

void main() {
  vec4 base = uColor * vColor;
  if (uHasTexture == 1) base *= texture(uTexture, vUv);
  if (uShading == 2) {
    fragColor = vec4(base.rgb + uEmission, base.a);
    return;
  }
  vec3 n;
  if (uShading == 1) {
    n = normalize(cross(dFdx(vWorld), dFdy(vWorld)));
    if (dot(n, uCameraPosition - vWorld) < 0.0) n = -n;  // the visible side faces the eye
  } else {
    n = normalize(vNormal);
  }
  float diffuse = max(dot(n, -uLightDirection), 0.0);
  float shadow = (uShadows == 1 && diffuse > 0.0) ? ShadowFactor(n) : 1.0;
  vec3 lit = base.rgb * (uAmbient + uLightColor * diffuse * shadow) + uEmission;
  fragColor = vec4(lit, base.a);
}
)";

// Places a vertex with the same model and light matrices that kMeshVertex uses for vLightSpace.
// The two must stay in step: if only one changed, the mesh shader would look up depths at the
// wrong spot and shadows would drift off their casters. The instance matrix stays in slots 4 to 7,
// and the unused attributes are left out.
const char* const kShadowVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 4) in vec4 aModel0;
layout(location = 5) in vec4 aModel1;
layout(location = 6) in vec4 aModel2;
layout(location = 7) in vec4 aModel3;
uniform mat4 uLightViewProjection;
void main() {
  mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
  gl_Position = uLightViewProjection * model * vec4(aPosition, 1.0);
}
)";

// The body is empty because depth comes from gl_Position without any shader output. As it reads no
// texture and discards nothing, a mesh casts the shadow of its full geometry, whatever its alpha.
const char* const kShadowFragment = R"(
void main() {}
)";

// Positions are taken as world space already: there is no model matrix, so moving a line means
// writing new vertices.
const char* const kLineVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 3) in vec4 aColor;
uniform mat4 uViewProjection;
out vec4 vColor;
void main() {
  vColor = aColor;
  gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

// The colour is interpolated along the line, so ends of different colours blend into each other.
// No light or shadow is applied.
const char* const kLineFragment = R"(
in vec4 vColor;
layout(location = 0) out vec4 fragColor;
void main() { fragColor = vColor; }
)";

// One matrix takes UI positions straight to clip space. Colour comes per vertex and not from a
// uniform, so differently coloured elements can share a draw if they share the texture and the
// transform.
const char* const kUIVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
uniform mat4 uTransform;
out vec2 vUv;
out vec4 vColor;
void main() {
  vUv = aUv;
  vColor = aColor;
  gl_Position = uTransform * vec4(aPosition, 1.0);
}
)";

// Texture and vertex colour multiply channel by channel, alpha included: 0.5 times 0.5 gives 0.25.
// A white vertex shows the texture unchanged, and a white texel shows the plain vertex colour.
const char* const kUIFragment = R"(
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
layout(location = 0) out vec4 fragColor;
void main() { fragColor = texture(uTexture, vUv) * vColor; }
)";

}  // namespace cb::shaders
