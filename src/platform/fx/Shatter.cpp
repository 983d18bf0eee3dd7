/*
 * Breaks a solid into pieces by repeated random halving. Each cascade walks the current pieces,
 * draws planes from randomPlaneThrough to suit each piece's own bounds, and lets cutSolid split
 * it; the results become the next cascade's input.
 */
#include "platform/fx/Shatter.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/random/Random.h"

namespace platform::fx {

namespace {
constexpr int kTriesPerCut = 8;
}  // namespace

Plane randomPlaneThrough(const Solid& solid) {
  Vec3 low;
  Vec3 high;
  solid.boundingBox(low, high);
  const Vec3 middle = (low + high) * 0.5f;
  // A fifth of the extent either way keeps the point in the middle 40% of the box: on an axis from
  // 0 to 10, between 3 and 7.
  const Vec3 reach = (high - low) * 0.2f;
  // One draw a statement: the arguments of one call are drawn in an order each
  // compiler picks (GCC right to left, clang left to right).
  const float x = Random::range(-1.0f, 1.0f);
  const float y = Random::range(-1.0f, 1.0f);
  const float across = Random::range(-1.0f, 1.0f);
  const Vec3 point = middle + Vec3(x, y, across) * reach;
  const float z = Random::range(-1.0f, 1.0f);
  const float angle = Random::range(0.0f, 2.0f * std::numbers::pi_v<float>);
  // A uniform z with a uniform angle spreads the normals evenly over the sphere.
  const float ring = std::sqrt(std::max(0.0f, 1.0f - z * z));
  const Vec3 normal = glm::normalize(Vec3(ring * std::cos(angle), ring * std::sin(angle), z));
  return {normal, glm::dot(normal, point)};
}

std::vector<Solid> shatter(const Solid& solid, int cascades) {
  std::vector<Solid> pieces{solid};
  std::vector<Solid> next;
  for (int cascade = 0; cascade < cascades; ++cascade) {
    next.clear();
    for (const Solid& piece : pieces) {
      Solid below;
      Solid above;
      bool cut = false;
      for (int attempt = 0; attempt < kTriesPerCut && !cut; ++attempt) {
        cut = cutSolid(piece, randomPlaneThrough(piece), below, above);
      }
      if (cut) {
        next.push_back(std::move(below));
        next.push_back(std::move(above));
      } else {
        // Carried over whole, so the next cascade tries it again with fresh planes.
        next.push_back(piece);
      }
    }
    pieces.swap(next);
  }
  return pieces;
}

}  // namespace platform::fx
