#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/ui/UiImage.h"

namespace game {

/// The progress bar of a run: filled by the player's forward coordinate over
/// the distance to the finish line measured when the run started. Disabled in
/// the scene until the run starts; the level controller enables it and hands
/// it the two placements in the same step.
class LevelFillBar final : public platform::Behaviour {
  SR_COMPONENT(LevelFillBar, platform::Behaviour)

 public:
  /// Keeps the player and the finish line and measures the forward distance
  /// between them now.
  void GetTransforms(platform::Object& playerPosition, platform::Object& finishPosition);

  [[nodiscard]] float distanceToFinish() const noexcept { return _distance; }

 protected:
  void onFirstRun() override { fillBar = getComponent<platform::UiImage>(); }
  void onFrame() override;

 private:
  platform::Ref<platform::Object> _playerPos;
  platform::Ref<platform::Object> _finPos;
  float _distance = 0.0f;
  platform::Ref<platform::UiImage> fillBar;
};

}  // namespace game
