#pragma once

namespace platform {

/// Makes Rigidbody and BoxCollider known to scene data by name. Call once at start.
void registerPhysicsComponents();

}  // namespace platform
