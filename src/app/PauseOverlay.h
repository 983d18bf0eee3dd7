#pragma once

#include "platform/core/FieldDescription.h"

namespace platform {
class Scene;
}

namespace app {

/// What the game shows when it comes back from the background: a shade over
/// everything and one large button, "ResumeButton", inside the safe margins.
/// The game stands still until the button is pressed, by a finger or by a
/// script's `press ResumeButton`.
class PauseOverlay final : public platform::Component {
  SR_COMPONENT(PauseOverlay, Component)

 public:
  /// The name of the button that goes on.
  static constexpr const char* kButtonName = "ResumeButton";

  static void describe(platform::TypeBuilder<PauseOverlay>& type);

  /// Adds the overlay to a running scene as a canvas of its own, drawn over
  /// every other canvas and taking every press.
  static PauseOverlay& show(platform::Scene& scene);

  /// The button's click.
  void resume() noexcept { resumed_ = true; }
  [[nodiscard]] bool resumed() const noexcept { return resumed_; }

 private:
  bool resumed_ = false;
};

}  // namespace app
