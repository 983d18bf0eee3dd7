/*
 * Registers the two concrete physics components; Collider is abstract, so it has no entry of its
 * own.
 */
#include "platform/physics/PhysicsComponents.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"

namespace platform {

void registerPhysicsComponents() {
  ComponentRegistry& registry = ComponentRegistry::global();
  registry.add<Rigidbody>();
  registry.add<BoxCollider>();
}

}  // namespace platform
