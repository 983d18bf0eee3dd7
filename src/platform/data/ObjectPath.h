#pragma once

// Object paths: how scene data names an object of its own file. A path is the
// names from a root object down, joined by '/': "Player/Member0". When siblings
// share a name, "Member[2]" names the third of them (counted from 0).

#include <span>
#include <string>
#include <string_view>

namespace platform {

class Object;
class Scene;

struct PathLookup {
  Object* object = nullptr;
  std::string error;  ///< why the path names no object, or more than one
};

/// The object at `path` among `roots` and their descendants.
[[nodiscard]] PathLookup findByPath(std::span<Object* const> roots, std::string_view path);

/// The path that names `object` among its scene's roots, "[n]" added where a
/// name alone would be ambiguous.
[[nodiscard]] std::string pathOf(const Object& object);

}  // namespace platform
