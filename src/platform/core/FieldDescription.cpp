/*
 * Looks up fields and operations by name, and lets an Action call an operation on its target.
 */
#include "platform/core/FieldDescription.h"

namespace platform {

const FieldDesc* ComponentType::field(std::string_view fieldName) const noexcept {
  // Base fields come first, so a base's field wins over a derived one of the same name.
  for (const FieldDesc& desc : fields) {
    if (desc.name == fieldName) {
      return &desc;
    }
  }
  return nullptr;
}

const OperationDesc* ComponentType::operation(std::string_view operationName) const noexcept {
  for (const OperationDesc& desc : operations) {
    if (desc.name == operationName) {
      return &desc;
    }
  }
  return nullptr;
}

bool ComponentType::isA(const ComponentType& other) const noexcept {
  for (const ComponentType* type = this; type != nullptr; type = type->base) {
    // Compared by address, as componentType keeps one description per class.
    if (type == &other) {
      return true;
    }
  }
  return false;
}

bool Action::invoke() const {
  Component* component = target.get();
  if (component == nullptr || component->isDestroying()) {
    return false;
  }
  // Looked up on the target's actual class, so operations added by a derived class are found.
  const OperationDesc* op = component->type().operation(operation);
  if (op == nullptr) {
    return false;
  }
  op->invoke(*component);
  return true;
}

}  // namespace platform
