#pragma once

#include <vector>

#include "platform/fx/Solid.h"

namespace platform::fx {

/// Cuts a closed solid `cascades` times over: each cascade cuts every piece
/// in two by a random plane through the piece's middle part, so the solid
/// ends in up to 2^cascades closed pieces. A piece that no plane cuts cleanly
/// after a few tries stays whole. Planes come from the unseeded random source.
[[nodiscard]] std::vector<Solid> shatter(const Solid& solid, int cascades);

/// A random plane through the middle part of the solid's bounding box.
[[nodiscard]] Plane randomPlaneThrough(const Solid& solid);

}  // namespace platform::fx
