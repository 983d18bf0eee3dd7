#pragma once

#include <vector>

namespace platform {

class Object;
class Scene;

/// Copies every root of `source`, with its subtree, components and field
/// values, into `target` after the roots there, in order. References between
/// any of the copied objects point at the copies; others stay. Scene::instantiate
/// does this for one subtree; a loaded file has many roots that name each other.
/// The creation calls of the copies come after the whole copy.
std::vector<Object*> copyScene(const Scene& source, Scene& target);

}  // namespace platform
