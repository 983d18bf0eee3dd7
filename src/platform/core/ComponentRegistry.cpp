/*
 * Keeps the addresses of type descriptions, not copies, so they must stay alive, and finds them by
 * a linear search on the name.
 */
#include "platform/core/ComponentRegistry.h"

namespace platform {

ComponentRegistry& ComponentRegistry::global() {
  static ComponentRegistry registry;
  return registry;
}

void ComponentRegistry::add(const ComponentType& type) {
  if (const ComponentType* existing = find(type.name)) {
    // In release builds a second type with a taken name is dropped and the first stays.
    static_cast<void>(SR_CHECK(existing == &type, "two component types share one name"));
    return;
  }
  types_.push_back(&type);
}

const ComponentType* ComponentRegistry::find(std::string_view name) const noexcept {
  for (const ComponentType* type : types_) {
    if (type->name == name) {
      return type;
    }
  }
  return nullptr;
}

}  // namespace platform
