#pragma once

#include <cstdint>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace game {

class ShootManager;

/// The letter set-up of a loose shooter standing on the track: it never
/// fires, and shows the letter `level` steps above the squad's starting
/// letter once the index update event has told that letter (until then the
/// letter index `level` itself). Repeated events do not add up: the offset is
/// always taken from `level`.
///
/// A split copy of a loose shooter carries this disabled, so it never runs
/// and never listens.
class BlockSetup final : public platform::Behaviour {
  SR_COMPONENT(BlockSetup, platform::Behaviour)

 public:
  /// Letter steps above the starting letter (scene data, 0 or more).
  std::int32_t level = 0;
  /// The shooter on the same object, found at the first run.
  platform::Ref<ShootManager> shtManager;

  static void describe(platform::TypeBuilder<BlockSetup>& type);

  /// Shows the letter `level` + `difference` (the starting letter index).
  void adjustLevel(std::int32_t difference);

 protected:
  void onFirstRun() override;

 private:
  void showLetter(std::int64_t letterIndex);
};

}  // namespace game
