#pragma once
// A linked GLSL program. Sources are written once in the common subset of GLSL 3.30 core and
// GLSL ES 3.00 (the phones' language); the version header is chosen for the current context.
// Needs a current GL context.
#include <string>

namespace cb {

class GlProgram {
 public:
  // Throws std::runtime_error with the compiler's log and the program's name.
  GlProgram(const std::string& name, const std::string& vertexBody, const std::string& fragmentBody);
  ~GlProgram();
  GlProgram(const GlProgram&) = delete;
  GlProgram& operator=(const GlProgram&) = delete;

  unsigned id() const { return id_; }
  // -1 when the program has no such uniform (the compiler may drop unused ones).
  int Uniform(const char* name) const;
  void Use() const;

 private:
  unsigned id_ = 0;
};

// "#version 330 core" on desktop GL, "#version 300 es" plus default precisions on GLES.
std::string GlslHeader();

}  // namespace cb
