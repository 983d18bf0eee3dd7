/*
 * Turns a pair of shader source files into a linked GL program in two steps, so that a caller can
 * ask for several programs before it waits for one. startProgram reads both sources, then either
 * loads a linked binary from the cache folder or issues compile and link without querying the
 * result. finishProgram makes the first status query on that link, hands the program over and
 * writes its binary to the cache. PendingProgram carries the GL names, paths and cache key between
 * the two and deletes whatever was not handed over. Emscripten builds leave the cache out and link
 * from source each time.
 */
#include "platform/render/gl/GlShader.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <utility>
#include <vector>

namespace platform::gl {

namespace {

bool readFile(const std::string& path, std::string& text) {
  // Opening at the end lets tellg give the size, and binary mode keeps that size equal to the
  // bytes read. An empty file counts as read, with empty text; a short read gives false.
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  if (!in) {
    return false;
  }
  // One read of the whole file, its size known.
  const std::streamoff size = in.tellg();
  if (size < 0) {
    return false;
  }
  text.resize(static_cast<std::size_t>(size));
  in.seekg(0);
  in.read(text.data(), static_cast<std::streamsize>(size));
  return static_cast<bool>(in);
}

GLuint compile(GLenum kind, const std::string& source) {
  // The compile status is left unasked here, since asking would wait for the driver; finishProgram
  // looks at it only after a failed link.
  const GLuint shader = glCreateShader(kind);
  const char* text = source.c_str();
  glShaderSource(shader, 1, &text, nullptr);
  glCompileShader(shader);
  return shader;
}

bool compiled(GLuint shader, const std::string& path, std::string& error) {
  GLint ok = GL_FALSE;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (ok != GL_TRUE) {
    // A longer log is cut to 2047 characters and a terminator. The zeroed array still reads as an
    // empty string if the driver writes nothing.
    std::array<char, 2048> log{};
    glGetShaderInfoLog(shader, static_cast<GLsizei>(log.size()), nullptr, log.data());
    error = "shader " + path + " does not compile: " + log.data();
    return false;
  }
  return true;
}

#if !defined(__EMSCRIPTEN__)
std::string glString(GLenum which) {
  const auto* text = reinterpret_cast<const char*>(glGetString(which));
  // glGetString gives null on an error, and a std::string must not be built from null.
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
  // A missing binary and a format this driver does not list both end in 0, which sends
  // startProgram on to compile the sources.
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
  // A refused binary can leave an error flag behind; draining it keeps a later glGetError from
  // blaming an unrelated call.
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
  // The length asked for sizes the buffer, but the driver reports what it really wrote, so the
  // tail is cut off before saving.
  binary.bytes.resize(static_cast<std::size_t>(written));
  binary.format = format;
  // The reason for a failed write is dropped: the caller learns only false, reports NotWritten and
  // still returns the usable program.
  std::string error;
  return writeProgramFile(file, key, binary, error);
}
#endif

}  // namespace

PendingProgram::~PendingProgram() {
  release();
}

PendingProgram::PendingProgram(PendingProgram&& other) noexcept {
  *this = std::move(other);
}

PendingProgram& PendingProgram::operator=(PendingProgram&& other) noexcept {
  if (this != &other) {
    // What this object already holds is deleted first, or its GL names would be lost. The source
    // is then left with zeros, so its destructor deletes nothing.
    release();
    program_ = std::exchange(other.program_, 0);
    vertex_ = std::exchange(other.vertex_, 0);
    fragment_ = std::exchange(other.fragment_, 0);
    name_ = std::move(other.name_);
    vertexPath_ = std::move(other.vertexPath_);
    fragmentPath_ = std::move(other.fragmentPath_);
    use_ = other.use_;
    readFromFile_ = other.readFromFile_;
    key_ = other.key_;
    file_ = std::move(other.file_);
  }
  return *this;
}

void PendingProgram::release() noexcept {
  // Deleting 0 is no call at all: nothing is asked of a driver that was never used.
  for (GLuint* shader : {&vertex_, &fragment_}) {
    if (*shader != 0) {
      glDeleteShader(*shader);
      *shader = 0;
    }
  }
  // A shader still attached to the program is only marked by glDeleteShader; deleting the program
  // is what lets the driver free it.
  if (program_ != 0) {
    glDeleteProgram(program_);
    program_ = 0;
  }
}

bool startProgram(const std::string& dir, const char* name,
                  [[maybe_unused]] const std::filesystem::path& cacheFolder,
                  PendingProgram& pending, std::string& error) {
  // Frees anything left from an earlier start. If a source file then turns out missing, program_
  // stays 0 and finishProgram refuses it.
  pending = PendingProgram();
  pending.name_ = name;
  pending.vertexPath_ = dir + "/" + name + ".vert";
  pending.fragmentPath_ = dir + "/" + name + ".frag";
  std::string vertexSource;
  std::string fragmentSource;
  // Both sources are needed even when a cached program exists, because the key is made from their
  // text. The vertex file is read first, so it is the one named when both are missing.
  for (const auto& [path, source] : {std::pair{&pending.vertexPath_, &vertexSource},
                                     std::pair{&pending.fragmentPath_, &fragmentSource}}) {
    if (!readFile(*path, *source)) {
      error = "shader file missing: " + *path + " (the game reads its shaders from " + dir + ")";
      return false;
    }
  }
#if !defined(__EMSCRIPTEN__)
  const bool kept = !cacheFolder.empty() && driverKeepsPrograms();
  if (kept) {
    // file_ is set only when programs are kept, and finishProgram takes a non-empty file_ as its
    // order to write the binary.
    pending.key_ = programKey(driverName(), vertexSource, fragmentSource);
    pending.file_ = programFile(cacheFolder, name);
    if (const GLuint read = readProgram(pending.file_, pending.key_); read != 0) {
      pending.program_ = read;
      pending.readFromFile_ = true;
      pending.use_ = ProgramCacheUse::Read;
      return true;
    }
  }
#endif
  pending.vertex_ = compile(GL_VERTEX_SHADER, vertexSource);
  pending.fragment_ = compile(GL_FRAGMENT_SHADER, fragmentSource);
  pending.program_ = glCreateProgram();
#if !defined(__EMSCRIPTEN__)
  if (kept) {
    // The hint takes effect at the next link, so it has to come before glLinkProgram.
    glProgramParameteri(pending.program_, GL_PROGRAM_BINARY_RETRIEVABLE_HINT, GL_TRUE);
  }
#endif
  glAttachShader(pending.program_, pending.vertex_);
  glAttachShader(pending.program_, pending.fragment_);
  glLinkProgram(pending.program_);
  return true;
}

GLuint finishProgram(PendingProgram& pending, std::string& error, ProgramCacheUse* use) {
  if (use != nullptr) {
    *use = ProgramCacheUse::NotKept;
  }
  if (pending.program_ == 0) {
    error = "shaders " + pending.name_ + " were never asked for";
    return 0;
  }
  if (pending.readFromFile_) {
    if (use != nullptr) {
      *use = pending.use_;
    }
    // Leaves 0 behind, so the destructor does not delete the caller's program and a second
    // finishProgram on the same object fails.
    return std::exchange(pending.program_, 0);
  }
  // A program links only from shaders that compiled: one question for the
  // program answers for its shaders too, and they are asked only when it
  // did not link, for the compiler's words.
  GLint ok = GL_FALSE;
  glGetProgramiv(pending.program_, GL_LINK_STATUS, &ok);
  // The vertex shader is asked first and a failure there ends the check, so its log is the one
  // reported when both are broken. If both compiled, the fault lies in the link and the program's
  // log is used below.
  if (ok != GL_TRUE && (!compiled(pending.vertex_, pending.vertexPath_, error) ||
                        !compiled(pending.fragment_, pending.fragmentPath_, error))) {
    pending.release();
    return 0;
  }
  if (ok != GL_TRUE) {
    std::array<char, 2048> log{};
    glGetProgramInfoLog(pending.program_, static_cast<GLsizei>(log.size()), nullptr, log.data());
    error = "shaders " + pending.name_ + " do not link: " + log.data();
    pending.release();
    return 0;
  }
  // Linked: the program keeps what it needs of its shaders.
  glDeleteShader(std::exchange(pending.vertex_, 0));
  glDeleteShader(std::exchange(pending.fragment_, 0));
  const GLuint program = std::exchange(pending.program_, 0);
#if !defined(__EMSCRIPTEN__)
  if (!pending.file_.empty()) {
    const bool written = writeProgram(program, pending.file_, pending.key_);
    if (use != nullptr) {
      *use = written ? ProgramCacheUse::Rebuilt : ProgramCacheUse::NotWritten;
    }
  }
#endif
  return program;
}

GLuint buildProgram(const std::string& dir, const char* name,
                    const std::filesystem::path& cacheFolder, std::string& error,
                    ProgramCacheUse* use) {
  // Set here as well because finishProgram, which also sets it, is not reached when a source file
  // is missing.
  if (use != nullptr) {
    *use = ProgramCacheUse::NotKept;
  }
  PendingProgram pending;
  if (!startProgram(dir, name, cacheFolder, pending, error)) {
    return 0;
  }
  return finishProgram(pending, error, use);
}

}  // namespace platform::gl
