#include "platform/render/Image.h"

#include <cerrno>
#include <cstring>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#include <stb/stb_image_write.h>

#include "platform/core/Assert.h"

namespace platform {

std::uint32_t Image::pixel(int x, int y) const noexcept {
  SR_ASSERT(x >= 0 && y >= 0 && x < width && y < height, "pixel outside the image");
  const std::size_t at = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                          static_cast<std::size_t>(x)) *
                         4;
  return static_cast<std::uint32_t>(rgba[at]) | (static_cast<std::uint32_t>(rgba[at + 1]) << 8) |
         (static_cast<std::uint32_t>(rgba[at + 2]) << 16) |
         (static_cast<std::uint32_t>(rgba[at + 3]) << 24);
}

bool writePng(const Image& image, const std::string& path, std::string& error) {
  if (image.empty() || image.rgba.size() != static_cast<std::size_t>(image.width) *
                                                static_cast<std::size_t>(image.height) * 4) {
    error = "there is no picture to write";
    return false;
  }
  errno = 0;
  if (stbi_write_png(path.c_str(), image.width, image.height, 4, image.rgba.data(),
                     image.width * 4) == 0) {
    error = "cannot write " + path + (errno != 0 ? ": " + std::string(std::strerror(errno)) : "");
    return false;
  }
  return true;
}

}  // namespace platform
