/*
 * Finds the flag that a pair of gates shares through their parent object and lets one contact
 * claim it.
 */
#include "game/gates/GateParent.h"

namespace game {

void GateParent::describe(platform::TypeBuilder<GateParent>& type) {
  type.field("isUsed", &GateParent::isUsed);
}

namespace gates {

GateParent* pairOf(const platform::Object& gate) {
  const platform::Object* parent = gate.parent();
  return parent != nullptr ? parent->getComponent<GateParent>() : nullptr;
}

bool takePair(GateParent* pair) noexcept {
  if (pair == nullptr || pair->isUsed) {
    return false;
  }
  // Nothing here clears the flag again, so a caller that gets true is the only one to apply the
  // pair's effect.
  pair->isUsed = true;
  return true;
}

std::string_view pairName(const platform::Object& gate) noexcept {
  const platform::Object* parent = gate.parent();
  return parent != nullptr ? std::string_view(parent->name()) : std::string_view();
}

}  // namespace gates

}  // namespace game
