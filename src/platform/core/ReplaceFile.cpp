/*
 * Fills a uniquely named neighbour file and renames it over the target once all bytes are written
 * and the stream has closed without error.
 */
#include "platform/core/ReplaceFile.h"

#include <chrono>
#include <fstream>
#include <string>
#include <system_error>

namespace platform {

bool replaceFile(const std::filesystem::path& file,
                 std::initializer_list<std::span<const unsigned char>> parts) {
  std::error_code code;
  if (file.has_parent_path()) {
    // A failure here is not checked: without the folder the stream below cannot open, and the
    // write reports it.
    std::filesystem::create_directories(file.parent_path(), code);
  }
  // A name of its own per write: two writers never share a file beside it.
  const std::filesystem::path partial =
      file.string() + ".partial-" +
      std::to_string(std::chrono::steady_clock::now().time_since_epoch().count());
  {
    std::ofstream out(partial, std::ios::binary | std::ios::trunc);
    for (const std::span<const unsigned char> part : parts) {
      out.write(reinterpret_cast<const char*>(part.data()),
                static_cast<std::streamsize>(part.size()));
    }
    // Closing flushes the buffer, so a full disk may show only now; the test has to come after it.
    out.close();
    if (!out) {
      std::filesystem::remove(partial, code);
      return false;
    }
  }
  std::filesystem::rename(partial, file, code);
  if (code) {
    std::filesystem::remove(partial, code);
    return false;
  }
  return true;
}

}  // namespace platform
