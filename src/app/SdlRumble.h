#pragma once

#include <memory>

#include "platform/audio/Rumble.h"

namespace app {

/// The phone's vibration through SDL's haptic rumble: the first haptic device
/// that can rumble. Desktops mostly have none, and then it is not available.
class SdlRumble final : public platform::Rumble {
 public:
  /// Never null: without a device that rumbles, one that is not available.
  static std::unique_ptr<SdlRumble> open();
  ~SdlRumble() override;
  SdlRumble(const SdlRumble&) = delete;
  SdlRumble& operator=(const SdlRumble&) = delete;

  [[nodiscard]] bool available() const noexcept override { return haptic_ != nullptr; }
  void play(float strength, float seconds) override;

 private:
  SdlRumble() = default;
  void* haptic_ = nullptr;  // SDL_Haptic
  bool started_ = false;    // SDL's haptic subsystem, given back at the end
};

}  // namespace app
