#include "platform/render/gl/GlShader.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <sstream>
#include <utility>
#include <vector>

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

#if !defined(__EMSCRIPTEN__)
std::string glString(GLenum which) {
  const auto* text = reinterpret_cast<const char*>(glGetString(which));
  return text != nullptr ? text : "";
}

// The driver's names: a program linked by one driver is not offered to another.
std::string driverName() {
  return glString(GL_VENDOR) + '\n' + glString(GL_RENDERER) + '\n' + glString(GL_VERSION) + '\n' +
         glString(GL_SHADING_LANGUAGE_VERSION);
}

bool driverTakesFormat(std::uint32_t format) {
  GLint count = 0;
  glGetIntegerv(GL_NUM_PROGRAM_BINARY_FORMATS, &count);
  if (count <= 0) {
    return false;
  }
  std::vector<GLint> formats(static_cast<std::size_t>(count));
  glGetIntegerv(GL_PROGRAM_BINARY_FORMATS, formats.data());
  return std::find(formats.begin(), formats.end(), static_cast<GLint>(format)) != formats.end();
}

bool driverKeepsPrograms() {
  GLint count = 0;
  glGetIntegerv(GL_NUM_PROGRAM_BINARY_FORMATS, &count);
  return count > 0;
}

// The program in its file, or 0 when there is none that this driver takes.
GLuint readProgram(const std::filesystem::path& file, std::uint64_t key) {
  const std::optional<ProgramBinary> binary = readProgramFile(file, key);
  if (!binary || !driverTakesFormat(binary->format)) {
    return 0;
  }
  const GLuint program = glCreateProgram();
  glProgramBinary(program, binary->format, binary->bytes.data(),
                  static_cast<GLsizei>(binary->bytes.size()));
  GLint ok = GL_FALSE;
  glGetProgramiv(program, GL_LINK_STATUS, &ok);
  if (ok == GL_TRUE) {
    return program;
  }
  // Refused (the driver changed underneath, say): linked from source instead.
  glDeleteProgram(program);
  while (glGetError() != GL_NO_ERROR) {
  }
  return 0;
}

bool writeProgram(GLuint program, const std::filesystem::path& file, std::uint64_t key) {
  GLint length = 0;
  glGetProgramiv(program, GL_PROGRAM_BINARY_LENGTH, &length);
  if (length <= 0) {
    return false;
  }
  ProgramBinary binary;
  binary.bytes.resize(static_cast<std::size_t>(length));
  GLenum format = 0;
  GLsizei written = 0;
  glGetProgramBinary(program, length, &written, &format, binary.bytes.data());
  if (written <= 0) {
    return false;
  }
  binary.bytes.resize(static_cast<std::size_t>(written));
  binary.format = format;
  std::string error;
  return writeProgramFile(file, key, binary, error);
}
#endif

}  // namespace

GLuint buildProgram(const std::string& dir, const char* name,
                    [[maybe_unused]] const std::filesystem::path& cacheFolder, std::string& error,
                    ProgramCacheUse* use) {
  if (use != nullptr) {
    *use = ProgramCacheUse::NotKept;
  }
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
#if !defined(__EMSCRIPTEN__)
  const bool kept = !cacheFolder.empty() && driverKeepsPrograms();
  const std::uint64_t key = kept ? programKey(driverName(), vertexSource, fragmentSource) : 0;
  const std::filesystem::path file =
      kept ? programFile(cacheFolder, name) : std::filesystem::path();
  if (kept) {
    if (const GLuint read = readProgram(file, key); read != 0) {
      if (use != nullptr) {
        *use = ProgramCacheUse::Read;
      }
      return read;
    }
  }
#endif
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
#if !defined(__EMSCRIPTEN__)
  if (kept) {
    glProgramParameteri(program, GL_PROGRAM_BINARY_RETRIEVABLE_HINT, GL_TRUE);
  }
#endif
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
#if !defined(__EMSCRIPTEN__)
  if (kept) {
    const bool written = writeProgram(program, file, key);
    if (use != nullptr) {
      *use = written ? ProgramCacheUse::Rebuilt : ProgramCacheUse::NotWritten;
    }
  }
#endif
  return program;
}

}  // namespace platform::gl
