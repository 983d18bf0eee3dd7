#pragma once

#include <string_view>
#include <vector>

#include "platform/core/FieldDescription.h"

namespace platform {

/// Component classes by the name scene data uses for them. Each subsystem adds
/// its classes once at start (registerXComponents), so a scene can name them.
class ComponentRegistry {
 public:
  static ComponentRegistry& global();

  template <class T>
  void add() {
    add(componentType<T>());
  }
  /// Adding the same type twice is harmless; two types with one name are a bug.
  void add(const ComponentType& type);
  [[nodiscard]] const ComponentType* find(std::string_view name) const noexcept;
  [[nodiscard]] const std::vector<const ComponentType*>& types() const noexcept { return types_; }

 private:
  std::vector<const ComponentType*> types_;
};

}  // namespace platform
