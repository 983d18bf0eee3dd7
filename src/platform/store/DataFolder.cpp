#include "platform/store/DataFolder.h"

#include <cstdlib>

namespace platform {

std::filesystem::path defaultDataFolder() {
  const char* dataHome = std::getenv("XDG_DATA_HOME");
  if (dataHome != nullptr && dataHome[0] == '/') {
    return std::filesystem::path(dataHome) / "squadrun";
  }
  const char* home = std::getenv("HOME");
  if (home != nullptr && home[0] == '/') {
    return std::filesystem::path(home) / ".local" / "share" / "squadrun";
  }
  return {};
}

}  // namespace platform
