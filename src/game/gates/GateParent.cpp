#include "game/gates/GateParent.h"

namespace game {

void GateParent::describe(platform::TypeBuilder<GateParent>& type) {
  type.field("isUsed", &GateParent::isUsed);
}

}  // namespace game
