#pragma once

// The state of objects as scene data, through the same field description the
// loader uses: for tests that load, dump and load again, and for the headless
// runner's dump.

#include <nlohmann/json.hpp>

namespace platform {

class Component;
class Object;
class Resources;
class Scene;

struct DumpOptions {
  /// Names references to template roots by their template path; without it
  /// such references are written as {"outside": name}, which does not load.
  const Resources* resources = nullptr;
};

/// The whole scene: its layer table and every object. Prefab instances are
/// written out in full; loading the result gives the same objects and fields.
[[nodiscard]] nlohmann::ordered_json dumpScene(const Scene& scene, const DumpOptions& options = {});
/// One object with its subtree, as an entry of "objects".
[[nodiscard]] nlohmann::ordered_json dumpObject(const Object& object,
                                                const DumpOptions& options = {});
/// The field values of one component, as the "fields" of its entry.
[[nodiscard]] nlohmann::ordered_json dumpFields(const Component& component,
                                                const DumpOptions& options = {});

}  // namespace platform
