#include "app/AssetFolder.h"

#if defined(__EMSCRIPTEN__)
#include <emscripten.h>
#endif

#include <system_error>

namespace app {

namespace {

bool holdsAssets(const std::filesystem::path& folder) {
  std::error_code error;
  return std::filesystem::is_regular_file(folder / "scenes" / "game.json", error);
}

}  // namespace

AssetSearch findAssets(const std::string& option, const char* variable,
                       const std::filesystem::path& programDir) {
  AssetSearch search;
  // A folder asked for by name is the one to use, or a mistake to point out.
  const auto asked = [&search](const std::filesystem::path& folder, const std::string& from) {
    if (holdsAssets(folder)) {
      // Made absolute: the game reads its files by paths under the folder,
      // which a relative folder would join twice.
      std::error_code error;
      const std::filesystem::path absolute = std::filesystem::absolute(folder, error);
      search.found = error ? folder : absolute;
    } else {
      search.error = "the assets folder " + folder.string() + " given by " + from +
                     " holds no scenes/game.json";
    }
    return search;
  };
  if (!option.empty()) {
    return asked(option, "--assets");
  }
  if (variable != nullptr && *variable != '\0') {
    return asked(variable, kAssetsVariable);
  }
  std::vector<std::filesystem::path> places;
  if (!programDir.empty()) {
    places.push_back(programDir / "assets");
    places.push_back((programDir / ".." / "share" / "squadrun" / "assets").lexically_normal());
  }
  for (const std::filesystem::path& place : places) {
    if (holdsAssets(place)) {
      search.found = place;
      return search;
    }
  }
  search.error = "cannot find the game's assets (a folder holding scenes/game.json); looked in";
  for (std::size_t i = 0; i < places.size(); ++i) {
    search.error += (i == 0 ? " " : " and ") + places[i].string();
  }
  if (places.empty()) {
    search.error += " no place, as the program's own folder cannot be told";
  }
  search.error += std::string("; give --assets DIR or set ") + kAssetsVariable;
  return search;
}

#if defined(__EMSCRIPTEN__)

namespace {

// The JavaScript below keeps its own layout.
// clang-format off

// Under node, the folder of the program's .js file; in a page, nothing.
EM_JS(void, srProgramFolder, (char* out, int capacity), {
  let folder = "";
  if (typeof process === "object" && process.argv && process.argv.length > 1) {
    folder = require("path").dirname(require("path").resolve(process.argv[1]));
  }
  stringToUTF8(folder, out, capacity);
});

// clang-format on

}  // namespace

std::filesystem::path programFolder() {
  char folder[4096] = {};
  srProgramFolder(folder, sizeof folder);
  return std::filesystem::path(folder).lexically_normal();
}

#else

std::filesystem::path programFolder() {
  // The program's own file, links resolved, as the kernel names it (what
  // SDL_GetBasePath reads too; asked directly, a headless run needs no SDL).
  std::error_code error;
  const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error || program.empty()) {
    return {};
  }
  return program.parent_path().lexically_normal();
}

#endif

}  // namespace app
