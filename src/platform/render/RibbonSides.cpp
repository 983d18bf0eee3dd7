/*
 * Turns a trail's points into the sideways offsets that widen it to a ribbon facing the camera.
 * Points go in through push, then seal fills the padding, and ribbonSides reads the finished
 * lists; the order matters, since its loads reach neighbours and whole blocks beyond the points.
 * The SSE2 and scalar versions compute one formula, so a change to either has to be made in the
 * other, operation by operation.
 */
#include "platform/render/RibbonSides.h"

#include <algorithm>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace platform {

namespace {

/// Shorter than this, a point's cross is taken for none.
constexpr float kNoSide = 1e-8f;

}  // namespace

void RibbonPoints::push(const Vec3& position, float pointAge) noexcept {
  // Coordinates sit one further on than ages, which leaves [0] free for seal's copy of the first
  // point.
  x[count + 1] = position.x;
  y[count + 1] = position.y;
  z[count + 1] = position.z;
  age[count] = pointAge;
  ++count;
}

void RibbonPoints::seal() noexcept {
  if (count == 0) {
    return;
  }
  x[0] = x[1];
  y[0] = y[1];
  z[0] = z[1];
  // As far as the last block of four reads.
  const std::size_t blocks = (count + 3) / 4 * 4;
  // With 5 points blocks is 8: the block at 4 reads x[6] to x[9] as its points after, so 6 to 9
  // are filled, and ages 5 to 7 below.
  for (std::size_t i = count + 1; i <= blocks + 1; ++i) {
    x[i] = x[count];
    y[i] = y[count];
    z[i] = z[count];
  }
  for (std::size_t i = count; i < blocks; ++i) {
    age[i] = 0.0f;
  }
}

void ribbonSidesOneByOne(const RibbonPoints& points, const Vec3& camera, float startWidth,
                         float endWidth, RibbonSides& out) noexcept {
  out.valid = 0;
  for (std::size_t i = 0; i < points.count; ++i) {
    const float t = std::clamp(points.age[i], 0.0f, 1.0f);
    out.fade[i] = t;
    // In the padded lists index i is point i - 1 and i + 2 is point i + 1; at either end the copy
    // leaves the direction of the one segment there.
    const Vec3 before(points.x[i], points.y[i], points.z[i]);
    const Vec3 after(points.x[i + 2], points.y[i + 2], points.z[i + 2]);
    // A direction (2, 0, 0) with the camera (0, 0, 5) away gives the cross (0, -10, 0), length 10;
    // widths 0.4 to 0 at t 0.5 then make the side (0, -0.1, 0).
    const Vec3 across = glm::cross(after - before, camera - points.position(i));
    const float length = glm::length(across);
    if (length > kNoSide) {
      const Vec3 side = across / length * (glm::mix(startWidth, endWidth, t) * 0.5f);
      out.x[i] = side.x;
      out.y[i] = side.y;
      out.z[i] = side.z;
      out.valid |= std::uint64_t{1} << i;
    }
  }
}

#if defined(__SSE2__)

void ribbonSides(const RibbonPoints& points, const Vec3& camera, float startWidth, float endWidth,
                 RibbonSides& out) noexcept {
  // Lane by lane the operations of ribbonSidesOneByOne, in its order: SSE's
  // arithmetic, square root and division round as the scalar ones do.
  const __m128 cameraX = _mm_set1_ps(camera.x);
  const __m128 cameraY = _mm_set1_ps(camera.y);
  const __m128 cameraZ = _mm_set1_ps(camera.z);
  const __m128 zero = _mm_setzero_ps();
  const __m128 one = _mm_set1_ps(1.0f);
  const __m128 half = _mm_set1_ps(0.5f);
  const __m128 start = _mm_set1_ps(startWidth);
  const __m128 end = _mm_set1_ps(endWidth);
  const __m128 noSide = _mm_set1_ps(kNoSide);
  out.valid = 0;
  for (std::size_t i = 0; i < points.count; i += 4) {
    const __m128 alongX = _mm_sub_ps(_mm_loadu_ps(&points.x[i + 2]), _mm_loadu_ps(&points.x[i]));
    const __m128 alongY = _mm_sub_ps(_mm_loadu_ps(&points.y[i + 2]), _mm_loadu_ps(&points.y[i]));
    const __m128 alongZ = _mm_sub_ps(_mm_loadu_ps(&points.z[i + 2]), _mm_loadu_ps(&points.z[i]));
    const __m128 toCameraX = _mm_sub_ps(cameraX, _mm_loadu_ps(&points.x[i + 1]));
    const __m128 toCameraY = _mm_sub_ps(cameraY, _mm_loadu_ps(&points.y[i + 1]));
    const __m128 toCameraZ = _mm_sub_ps(cameraZ, _mm_loadu_ps(&points.z[i + 1]));
    const __m128 acrossX = _mm_sub_ps(_mm_mul_ps(alongY, toCameraZ), _mm_mul_ps(toCameraY, alongZ));
    const __m128 acrossY = _mm_sub_ps(_mm_mul_ps(alongZ, toCameraX), _mm_mul_ps(toCameraZ, alongX));
    const __m128 acrossZ = _mm_sub_ps(_mm_mul_ps(alongX, toCameraY), _mm_mul_ps(toCameraX, alongY));
    const __m128 squared =
        _mm_add_ps(_mm_add_ps(_mm_mul_ps(acrossX, acrossX), _mm_mul_ps(acrossY, acrossY)),
                   _mm_mul_ps(acrossZ, acrossZ));
    const __m128 length = _mm_sqrt_ps(squared);
    // Ages are finite: the clamp takes them as std::clamp does.
    const __m128 t = _mm_min_ps(_mm_max_ps(_mm_load_ps(&points.age[i]), zero), one);
    // This is glm::mix written out, start * (1 - t) + end * t; start + (end - start) * t could
    // round differently.
    const __m128 width =
        _mm_mul_ps(_mm_add_ps(_mm_mul_ps(start, _mm_sub_ps(one, t)), _mm_mul_ps(end, t)), half);
    _mm_store_ps(&out.fade[i], t);
    // A length of 0 divides 0 by 0 here and stores NaN; the lane's valid bit stays clear, so read
    // a side only where its bit is set.
    _mm_store_ps(&out.x[i], _mm_mul_ps(_mm_div_ps(acrossX, length), width));
    _mm_store_ps(&out.y[i], _mm_mul_ps(_mm_div_ps(acrossY, length), width));
    _mm_store_ps(&out.z[i], _mm_mul_ps(_mm_div_ps(acrossZ, length), width));
    const auto valid = static_cast<std::uint64_t>(_mm_movemask_ps(_mm_cmpgt_ps(length, noSide)));
    // Lanes past the last point see the last point copied on both sides:
    // no direction, no side.
    out.valid |= valid << i;
  }
}

#else

void ribbonSides(const RibbonPoints& points, const Vec3& camera, float startWidth, float endWidth,
                 RibbonSides& out) noexcept {
  ribbonSidesOneByOne(points, camera, startWidth, endWidth, out);
}

#endif

}  // namespace platform
