#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/time/Routine.h"

namespace game {

/// PopIn's way out for another piece of the scene: when it first runs, it
/// shrinks its `target` to nothing and switches it off. The finish line's
/// celebration carries one for the arch's sign, which would otherwise sweep
/// across the middle of the view as the camera passes under it after the
/// squad crosses the line.
class PopOut final : public platform::Behaviour {
  SR_COMPONENT(PopOut, platform::Behaviour)

 public:
  /// The piece that goes (scene data).
  platform::Ref<platform::Object> target;
  /// Seconds from its size to nothing (scene data).
  float seconds = 0.2f;

  static void describe(platform::TypeBuilder<PopOut>& type);

 protected:
  void onFirstRun() override;

 private:
  /// The shrink, then the switch off (the routine "popOut").
  platform::Routine popOut(platform::Ref<platform::Object> piece);
};

}  // namespace game
