// The scene loader under fuzzing: any bytes as a scene file. The loader must
// never crash, and a scene it accepts must dump to data that it accepts again.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "platform/data/Resources.h"
#include "platform/data/SceneDump.h"
#include "platform/data/SceneLoader.h"
#include "platform/data/support/DataTestTypes.h"

namespace {

using namespace platform;

/// What every input shares: the test component types, shapes, and templates
/// from the data tests' fixtures, so that prefabs and assets can be named.
struct Setup {
  Setup() {
    data_test::registerDataTestTypes();
    data_test::addShapeLoader(assets);
  }
  AssetLibrary assets;
  Resources resources{std::filesystem::path(SR_SOURCE_DIR) / "tests/platform/data/fixtures",
                      &assets};
  DataContext context{&resources, &assets, nullptr};
};

Setup& setup() {
  static Setup shared;
  return shared;
}

// Names ending in "]" can read as "[n]" picks among namesakes, so the paths
// of a dump may name other objects than meant; the dump still has to load
// unless such names are about.
bool hasBracketName(const Object& object) {
  if (!object.name().empty() && object.name().back() == ']') {
    return true;
  }
  for (const Object* child : object.children()) {
    if (hasBracketName(*child)) {
      return true;
    }
  }
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Setup& shared = setup();
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  Scene scene;
  const LoadReport report = loadScene(text, "fuzz.json", scene, shared.context);
  if (!report.ok()) {
    static_cast<void>(report.text());
    return 0;
  }
  const std::string dumped = dumpScene(scene, {&shared.resources})
                                 .dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  Scene again;
  const LoadReport second = loadScene(dumped, "dump.json", again, shared.context);
  bool bracketNames = false;
  for (const Object* root : scene.roots()) {
    bracketNames = bracketNames || hasBracketName(*root);
  }
  if (!second.ok() && !bracketNames) {
    std::fprintf(stderr, "a loaded scene dumped to data that does not load:\n%s\n%s\n",
                 second.text().c_str(), dumped.c_str());
    std::abort();
  }
  return 0;
}
