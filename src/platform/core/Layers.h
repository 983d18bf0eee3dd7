#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

/// The scene's 32 layers: their names and which pairs of layers meet in physics.
/// Scene data fills it; the physics world reads it. All pairs meet by default.
class LayerTable {
 public:
  static constexpr int kCount = 32;

  LayerTable() {
    masks_.fill(0xFFFFFFFFu);
    names_[0] = "Default";
  }

  [[nodiscard]] const std::string& name(int layer) const { return names_.at(index(layer)); }
  void setName(int layer, std::string name) { names_.at(index(layer)) = std::move(name); }
  /// The layer with this name, or -1.
  [[nodiscard]] int find(std::string_view name) const noexcept {
    for (int i = 0; i < kCount; ++i) {
      if (!name.empty() && names_[index(i)] == name) {
        return i;
      }
    }
    return -1;
  }

  [[nodiscard]] bool collides(int a, int b) const noexcept {
    return (masks_[index(a)] >> static_cast<unsigned>(b & 31)) & 1u;
  }
  /// Sets whether layers a and b meet; symmetric.
  void setCollides(int a, int b, bool collide) noexcept {
    const std::uint32_t bitB = 1u << static_cast<unsigned>(b & 31);
    const std::uint32_t bitA = 1u << static_cast<unsigned>(a & 31);
    masks_[index(a)] = collide ? (masks_[index(a)] | bitB) : (masks_[index(a)] & ~bitB);
    masks_[index(b)] = collide ? (masks_[index(b)] | bitA) : (masks_[index(b)] & ~bitA);
  }
  /// Bit b of mask(a) is set when layers a and b meet.
  [[nodiscard]] std::uint32_t mask(int layer) const noexcept { return masks_[index(layer)]; }

 private:
  static std::size_t index(int layer) noexcept { return static_cast<std::size_t>(layer & 31); }

  std::array<std::string, kCount> names_;
  std::array<std::uint32_t, kCount> masks_{};
};

}  // namespace platform
