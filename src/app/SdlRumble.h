#pragma once

#include "platform/audio/Rumble.h"

namespace app {

/// The phone's vibration through SDL's haptic rumble: the first haptic device
/// that can rumble. Desktops mostly have none, and then it is not available.
class SdlRumble final : public platform::Rumble {
 public:
  /// Not available until `open` has found a device.
  SdlRumble() = default;
  ~SdlRumble() override;
  SdlRumble(const SdlRumble&) = delete;
  SdlRumble& operator=(const SdlRumble&) = delete;

  /// Starts SDL's haptic subsystem and takes the first device that can
  /// rumble, if there is one. Once, on the thread that opened the window;
  /// a later call does nothing.
  void open();
  [[nodiscard]] bool available() const noexcept override { return haptic_ != nullptr; }
  void play(float strength, float seconds) override;

 private:
  void* haptic_ = nullptr;  // SDL_Haptic
  bool tried_ = false;
  bool started_ = false;  // SDL's haptic subsystem, given back at the end
};

}  // namespace app
