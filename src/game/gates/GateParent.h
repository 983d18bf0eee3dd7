#pragma once

#include "platform/core/Behaviour.h"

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

}  // namespace game
