/*
 * Resolves a path to an object for tests; a failed lookup is recorded without ending the test and
 * yields one shared placeholder object.
 */
#include "platform/data/support/DataFixture.h"

#include "platform/data/ObjectPath.h"

namespace data_test {

Object& DataFixture::at(const Scene& scene, const std::string& path) {
  PathLookup lookup = findByPath(scene.roots(), path);
  if (lookup.object == nullptr) {
    ADD_FAILURE() << lookup.error;
    static Scene fallback(Scene::Mode::Templates);
    static Object& nothing = fallback.createObject("missing");
    return nothing;
  }
  return *lookup.object;
}

}  // namespace data_test
