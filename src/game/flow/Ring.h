#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/ui/Text.h"

namespace game {

/// One ring of the column the squad falls through after the platform end. It
/// shows the letter value of its `level`; the rings above the squad's letter
/// crack as the squad passes them, the ring of its letter throws confetti.
///
/// Rings take their colours in the order they first run, from one counter that
/// keeps going across levels, so consecutive columns do not restart the cycle.
class Ring final : public platform::Behaviour {
  SR_COMPONENT(Ring, platform::Behaviour)

 public:
  /// Widening of a cracked ring in x and z, and how long it takes (seconds).
  static constexpr float kCrackWidening = 1.15f;
  static constexpr float kCrackSeconds = 0.5f;

  /// Rings that have first run since the program started; never reset, not
  /// even by a scene reload.
  static inline std::int32_t index = 0;

  /// The ring's letter index: its label shows 2^(level + 1).
  std::int32_t level = 0;
  /// The number label (scene data).
  platform::Ref<platform::Text> vText;
  /// Confetti effects under the ring, inactive until set off (scene data).
  std::vector<platform::Ref<platform::Object>> confetis;

  static void describe(platform::TypeBuilder<Ring>& type);

  /// Gives the ring its letter index and label.
  void init(std::int32_t l);
  /// Cracked colour, label hidden, widened by 1.15 in x and z over 0.5 s.
  void crack();
  /// Sets off the confetti under the ring.
  void activateConfetti();

  /// This ring's number from the counter: picks its colour.
  [[nodiscard]] std::int32_t colourNumber() const noexcept { return _index; }

 protected:
  void onFirstRun() override;

 private:
  std::int32_t _index = 0;
};

}  // namespace game
