#include "platform/input/Input.h"

namespace platform {

Input& Input::instance() noexcept {
  static Input input;
  return input;
}

}  // namespace platform
