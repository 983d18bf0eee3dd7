#include "platform/render/gl/GlShader.h"

#include <array>
#include <fstream>
#include <sstream>
#include <utility>

namespace platform::gl {

namespace {

bool readFile(const std::string& path, std::string& text) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    return false;
  }
  std::ostringstream content;
  content << in.rdbuf();
  text = content.str();
  return true;
}

GLuint compile(GLenum kind, const std::string& source, const std::string& path,
               std::string& error) {
  const GLuint shader = glCreateShader(kind);
  const char* text = source.c_str();
  glShaderSource(shader, 1, &text, nullptr);
  glCompileShader(shader);
  GLint ok = GL_FALSE;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (ok != GL_TRUE) {
    std::array<char, 2048> log{};
    glGetShaderInfoLog(shader, static_cast<GLsizei>(log.size()), nullptr, log.data());
    error = "shader " + path + " does not compile: " + log.data();
    glDeleteShader(shader);
    return 0;
  }
  return shader;
}

}  // namespace

GLuint buildProgram(const std::string& dir, const char* name, std::string& error) {
  const std::string vertexPath = dir + "/" + name + ".vert";
  const std::string fragmentPath = dir + "/" + name + ".frag";
  std::string vertexSource;
  std::string fragmentSource;
  for (const auto& [path, source] :
       {std::pair{&vertexPath, &vertexSource}, std::pair{&fragmentPath, &fragmentSource}}) {
    if (!readFile(*path, *source)) {
      error = "shader file missing: " + *path + " (the game reads its shaders from " + dir + ")";
      return 0;
    }
  }
  const GLuint vertex = compile(GL_VERTEX_SHADER, vertexSource, vertexPath, error);
  if (vertex == 0) {
    return 0;
  }
  const GLuint fragment = compile(GL_FRAGMENT_SHADER, fragmentSource, fragmentPath, error);
  if (fragment == 0) {
    glDeleteShader(vertex);
    return 0;
  }
  const GLuint program = glCreateProgram();
  glAttachShader(program, vertex);
  glAttachShader(program, fragment);
  glLinkProgram(program);
  glDeleteShader(vertex);
  glDeleteShader(fragment);
  GLint ok = GL_FALSE;
  glGetProgramiv(program, GL_LINK_STATUS, &ok);
  if (ok != GL_TRUE) {
    std::array<char, 2048> log{};
    glGetProgramInfoLog(program, static_cast<GLsizei>(log.size()), nullptr, log.data());
    error = std::string("shaders ") + name + " do not link: " + log.data();
    glDeleteProgram(program);
    return 0;
  }
  return program;
}

}  // namespace platform::gl
