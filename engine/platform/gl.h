#pragma once
// The OpenGL API the renderer calls. On the desktop: OpenGL 3.3 core through libepoxy. In the
// browser: WebGL2, which is OpenGL ES 3.0, whose header declares the same functions.
#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#else
#include <epoxy/gl.h>
#endif

namespace cb {

// Whether the platform has desktop OpenGL at all; the browser has only WebGL2.
#ifdef __EMSCRIPTEN__
inline constexpr bool kDesktopGlAvailable = false;
#else
inline constexpr bool kDesktopGlAvailable = true;
#endif

// True on desktop OpenGL, false on OpenGL ES (WebGL2, or a GLES context on the desktop):
// shaders are written once and get the version line of the API they run on.
inline bool IsDesktopGl() {
#ifdef __EMSCRIPTEN__
  return false;
#else
  return epoxy_is_desktop_gl();
#endif
}

// The depth a cleared depth buffer holds: ES has only the float form, desktop 3.3 only the
// double one.
inline void ClearDepth(float depth) {
#ifdef __EMSCRIPTEN__
  glClearDepthf(depth);
#else
  glClearDepth(depth);
#endif
}

}  // namespace cb
