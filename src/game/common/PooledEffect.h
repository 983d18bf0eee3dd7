#pragma once

#include <string_view>

#include "platform/core/Math.h"

namespace platform {
class Object;
}

namespace game {

/// Which emitters of a pooled effect take the caller's colour.
enum class EffectTint {
  None,             ///< the effect keeps the colours of its template
  Own,              ///< the emitter on the effect's root
  OwnAndFirstChild  ///< that one and the emitter on its first child, when it has a child
};

/// The chore every effect of the game shares: takes a free copy of `key`
/// ("Splat", "GoldCoinBlast", ...) from the shared object pool, sets the start
/// colour of the emitters `tint` names to `colour`, places it at the world
/// `position` and turns it active; the effect returns to the pool when it
/// ends. Returns the effect, or null when there is no pool or nothing free
/// of that key (the effect is then simply left out).
platform::Object* playPooledEffect(std::string_view key, const platform::Vec3& position,
                                   EffectTint tint = EffectTint::None,
                                   const platform::Vec4& colour = platform::Vec4(1.0f));

}  // namespace game
