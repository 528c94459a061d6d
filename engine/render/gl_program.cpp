/*
 * Builds a GLSL program from two shader bodies and owns its GL name. The constructor either leaves
 * a linked program in id_ or throws after deleting the GL objects it made, because no destructor
 * runs for a half-built GlProgram.
 */
#include "engine/render/gl_program.h"

#include "engine/platform/gl.h"

#include <stdexcept>

namespace cb {

// GLSL wants #version first, so shader bodies must not carry their own.
std::string GlslHeader() {
  if (IsDesktopGl()) return "#version 330 core\n";
  return "#version 300 es\nprecision highp float;\nprecision highp int;\n"
         "precision highp sampler2DShadow;\n";
}

namespace {

GLuint Compile(const std::string& name, GLenum stage, const std::string& body) {
  std::string source = GlslHeader() + body;
  const char* text = source.c_str();
  GLuint shader = glCreateShader(stage);
  glShaderSource(shader, 1, &text, nullptr);
  glCompileShader(shader);
  GLint ok = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[2048] = {};
    glGetShaderInfoLog(shader, sizeof log, nullptr, log);
    glDeleteShader(shader);
    throw std::runtime_error("shader " + name + (stage == GL_VERTEX_SHADER ? " (vertex)" : " (fragment)") +
                             " does not compile: " + log);
  }
  return shader;
}

}  // namespace

GlProgram::GlProgram(const std::string& name, const std::string& vertexBody,
                     const std::string& fragmentBody) {
  GLuint vs = Compile(name, GL_VERTEX_SHADER, vertexBody);
  GLuint fs = 0;
  try {
    fs = Compile(name, GL_FRAGMENT_SHADER, fragmentBody);
  } catch (...) {
    glDeleteShader(vs);
    throw;
  }
  id_ = glCreateProgram();
  glAttachShader(id_, vs);
  glAttachShader(id_, fs);
  glLinkProgram(id_);
  // Shaders still attached are only marked here; GL frees them when the program goes.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(id_, GL_LINK_STATUS, &ok);
  if (!ok) {
    char log[2048] = {};
    glGetProgramInfoLog(id_, sizeof log, nullptr, log);
    glDeleteProgram(id_);
    id_ = 0;
    throw std::runtime_error("shader program " + name + " does not link: " + log);
  }
}

GlProgram::~GlProgram() {
  if (id_) glDeleteProgram(id_);
}

int GlProgram::Uniform(const char* name) const { return glGetUniformLocation(id_, name); }

void GlProgram::Use() const { glUseProgram(id_); }

}  // namespace cb
