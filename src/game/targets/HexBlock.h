#pragma once

#include <cstdint>
#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/time/Routine.h"
#include "platform/ui/Text.h"

namespace game {

/// A hexagon block with a hit value (tag "Hexagon"), in the levels, on the
/// letter cards and in the bonus rows. Every bullet that touches it subtracts
/// its damage and makes it swell once (not again while it swells); at 0 or
/// below it bursts into pieces with the mesh-fracture effect of its object,
/// when it carries one, and is gone. It pays nothing.
///
/// From level 28 on the blocks grow with the player's bought damage: 0.2 s
/// after the first run the value is raised by the shop's damage bonus, and
/// the label stays empty until then.
class HexBlock final : public platform::Behaviour {
  SR_COMPONENT(HexBlock, platform::Behaviour)

 public:
  /// The label that shows the value (scene data, required).
  platform::Ref<platform::Text> vText;
  /// Hits left.
  std::int32_t value = 0;
  /// A swell is running.
  bool isShaking = false;
  /// Local scale at the first run; the swell returns to it.
  platform::Vec3 saveScale{1.0f};
  /// Breaks as soon as it first runs (scene data).
  bool destroyAtStart = false;

  static void describe(platform::TypeBuilder<HexBlock>& type);

  /// The block's number format: up to 999 the plain number; then thousands
  /// with a lower-case "k", with one truncated decimal below 100000 when the
  /// hundreds are not 0: 1000 and 1099 give "1k", 1100 "1.1k", 99999
  /// "99.9k", 100000 "100k", 1234567 "1234k".
  [[nodiscard]] static std::string displayValue(std::int32_t value);

  void setValue(std::int32_t val);
  /// displayValue of the current value.
  [[nodiscard]] std::string getDisplayValue() const { return displayValue(value); }
  /// Subtracts a bullet's damage; at 0 or below the block breaks.
  void takeDamage(std::int32_t damage);
  /// The late raise from level 28 on (the delayed call "initNewValue").
  void initNewValue();
  /// The swell (the routine "shake").
  platform::Routine shake();

 protected:
  void onFirstRun() override;

 private:
  void showValue();
  void breakApart();
  /// The value the player saw before the hits, and the hits it took, for the trace.
  std::int32_t startValue_ = 0;
  std::int32_t hits_ = 0;
};

}  // namespace game
