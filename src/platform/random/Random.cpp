#include "platform/random/Random.h"

#include <algorithm>
#include <random>

#include "platform/random/UnitInterval.h"

namespace platform {

namespace {

std::mt19937& engine() noexcept {
  static std::mt19937 generator{std::random_device{}()};
  return generator;
}

std::uint32_t draw() noexcept {
  return static_cast<std::uint32_t>(engine()());
}

}  // namespace

void Random::seed(std::uint32_t seed) noexcept {
  engine().seed(seed);
}

float Random::value() noexcept {
  return unitFloatClosed(draw());
}

float Random::range(float minimum, float maximum) noexcept {
  const float u = value();
  if (u >= 1.0f) {
    return maximum;  // exactly, whatever the rounding of the sum below
  }
  const float result = minimum + (maximum - minimum) * u;
  return std::clamp(result, std::min(minimum, maximum), std::max(minimum, maximum));
}

int Random::range(int minimum, int maximum) noexcept {
  if (maximum <= minimum) {
    return minimum;
  }
  const auto span = static_cast<std::uint32_t>(static_cast<std::int64_t>(maximum) - minimum);
  // Multiply and keep the high word, redrawing the few low words that would
  // favour some values (unbiased for every span).
  std::uint64_t product = static_cast<std::uint64_t>(draw()) * span;
  auto low = static_cast<std::uint32_t>(product);
  if (low < span) {
    const std::uint32_t threshold = (0u - span) % span;
    while (low < threshold) {
      product = static_cast<std::uint64_t>(draw()) * span;
      low = static_cast<std::uint32_t>(product);
    }
  }
  return static_cast<int>(static_cast<std::int64_t>(minimum) +
                          static_cast<std::int64_t>(product >> 32));
}

}  // namespace platform
