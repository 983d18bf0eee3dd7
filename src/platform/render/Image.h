#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace platform {

/// A picture in memory: rows from the top, four bytes a pixel (red, green,
/// blue, alpha).
struct Image {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;

  [[nodiscard]] bool empty() const noexcept { return width <= 0 || height <= 0; }
  /// The pixel at x from the left and y from the top, as 0xAABBGGRR.
  [[nodiscard]] std::uint32_t pixel(int x, int y) const noexcept;
};

/// Writes the image as a PNG file. On failure returns false and says why in `error`.
bool writePng(const Image& image, const std::string& path, std::string& error);

}  // namespace platform
