#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include "platform/render/gl/Gl.h"
#include "platform/render/gl/GlProgramCache.h"

namespace platform::gl {

/// A program whose compile and link the driver has been asked for and whose
/// answer has not been looked at yet. Asking is cheap; looking makes the
/// caller wait for the driver (in a browser, for its GPU process), so a start
/// asks for every program first and looks once its other work is done.
/// Owns its GL objects until finishProgram hands the program over.
class PendingProgram {
 public:
  PendingProgram() = default;
  ~PendingProgram();
  PendingProgram(PendingProgram&& other) noexcept;
  PendingProgram& operator=(PendingProgram&& other) noexcept;
  PendingProgram(const PendingProgram&) = delete;
  PendingProgram& operator=(const PendingProgram&) = delete;

 private:
  friend bool startProgram(const std::string& dir, const char* name,
                           const std::filesystem::path& cacheFolder, PendingProgram& pending,
                           std::string& error);
  friend GLuint finishProgram(PendingProgram& pending, std::string& error, ProgramCacheUse* use);
  void release() noexcept;

  GLuint program_ = 0;
  GLuint vertex_ = 0;    ///< 0 once linked, or when read from its file
  GLuint fragment_ = 0;  ///< likewise
  std::string name_;
  std::string vertexPath_;
  std::string fragmentPath_;
  ProgramCacheUse use_ = ProgramCacheUse::NotKept;
  bool readFromFile_ = false;
  std::uint64_t key_ = 0;
  std::filesystem::path file_;
};

/// Asks the driver to compile and link the shader pair `dir`/`name`.vert and
/// .frag into `pending`, or reads the program from `cacheFolder` as
/// buildProgram does. False with the reason in `error` only when a file is
/// missing: what the compiler says, finishProgram tells.
[[nodiscard]] bool startProgram(const std::string& dir, const char* name,
                                const std::filesystem::path& cacheFolder, PendingProgram& pending,
                                std::string& error);

/// Waits for the driver's answer to startProgram: the program, now the
/// caller's, or 0 with the compiler's or linker's own words in `error`
/// (the vertex shader's, then the fragment shader's, then the link's).
/// Writes the program to its cache file after a link from source.
[[nodiscard]] GLuint finishProgram(PendingProgram& pending, std::string& error,
                                   ProgramCacheUse* use = nullptr);

/// Compiles and links the shader pair `dir`/`name`.vert and .frag. Returns
/// the program, or 0 with the reason in `error`: a file missing, or the
/// compiler's or linker's own words.
///
/// With a `cacheFolder`, and a driver that hands linked programs back, the
/// program is read from its file there when the file was made by this driver
/// from these sources (GlProgramCache.h), and written there after a link
/// from source; `use`, when given, says which it was.
[[nodiscard]] GLuint buildProgram(const std::string& dir, const char* name,
                                  const std::filesystem::path& cacheFolder, std::string& error,
                                  ProgramCacheUse* use = nullptr);

}  // namespace platform::gl
