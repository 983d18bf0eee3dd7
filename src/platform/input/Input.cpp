/*
 * Looks up the Input provided to a scene, treating a missing one as a failed assertion before the
 * pointer is dereferenced.
 */
#include "platform/input/Input.h"

#include "platform/core/Assert.h"
#include "platform/core/Scene.h"

namespace platform {

Input& Input::of(const Scene& scene) {
  Input* input = scene.service<Input>();
  if (input == nullptr) {
    detail::assertionFailed("scene.service<Input>() != nullptr",
                            "the scene reads input but its app provided none", __FILE__, __LINE__);
  }
  return *input;
}

}  // namespace platform
