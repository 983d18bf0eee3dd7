#pragma once

#include "platform/input/Pointer.h"
#include "platform/input/Screen.h"

namespace platform {

class Scene;

/// The input of one running game: the pointer the host reports into and the
/// screen it draws on. The app owns it and provides it to each scene it runs
/// (`Scene::provide`), so behaviours read it through their scene, and a test
/// scene has its own.
class Input {
 public:
  /// The input provided to `scene`. A scene that reads input without one is a
  /// fault of the program that runs it, and stops it with a message.
  [[nodiscard]] static Input& of(const Scene& scene);

  [[nodiscard]] Pointer& pointer() noexcept { return pointer_; }
  [[nodiscard]] const Pointer& pointer() const noexcept { return pointer_; }
  [[nodiscard]] Screen& screen() noexcept { return screen_; }
  [[nodiscard]] const Screen& screen() const noexcept { return screen_; }

 private:
  Pointer pointer_;
  Screen screen_;
};

}  // namespace platform
