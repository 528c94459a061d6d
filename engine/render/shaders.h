#pragma once
// The renderer's GLSL, written in the subset that GLSL 3.30 core and GLSL ES 3.00 share (no
// version line: GlProgram adds the one the context speaks).
namespace cb::shaders {

extern const char* const kMeshVertex;
extern const char* const kMeshFragment;
extern const char* const kShadowVertex;
extern const char* const kShadowFragment;
extern const char* const kLineVertex;
extern const char* const kLineFragment;
extern const char* const kUIVertex;
extern const char* const kUIFragment;

}  // namespace cb::shaders
