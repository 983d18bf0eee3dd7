#pragma once

#include <string_view>

#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"

namespace game {

/// The common parent of a pair of gates, upgrade or value: it holds whether
/// either gate has been taken. The first squad contact with either gate sets
/// the flag and both gates ignore every contact from then on, for good.
class GateParent final : public platform::Behaviour {
  SR_COMPONENT(GateParent, platform::Behaviour)

 public:
  /// A gate under this parent has been taken.
  bool isUsed = false;

  static void describe(platform::TypeBuilder<GateParent>& type);

 protected:
  void onCreate() override { isUsed = false; }
};

namespace gates {

// How a gate of either kind finds and takes its pair.

/// The pair a gate stands in: the GateParent of the gate's parent object, or
/// null when it has no parent or the parent carries none.
[[nodiscard]] GateParent* pairOf(const platform::Object& gate);

/// Takes the pair at a contact: true for the first contact with either gate,
/// false when there is no pair or it is used. The flag is set within this one
/// call, so a second contact in the same step finds the pair used.
[[nodiscard]] bool takePair(GateParent* pair) noexcept;

/// The name of the gate's parent object, for traces; empty without a parent.
[[nodiscard]] std::string_view pairName(const platform::Object& gate) noexcept;

}  // namespace gates

}  // namespace game
