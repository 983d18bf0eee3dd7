/*
 * Reads single pixels from an RGBA picture in memory and encodes whole pictures as PNG files.
 * writePng checks the buffer against the stated size, opens the file, and lets stb hand encoded
 * bytes to a callback that writes them. The results of encoding, writing, flushing and closing
 * then decide together whether it succeeded.
 */
#include "platform/render/Image.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#include <stb/stb_image_write.h>

#include "platform/core/Assert.h"

namespace platform {

std::uint32_t Image::pixel(int x, int y) const noexcept {
  SR_ASSERT(x >= 0 && y >= 0 && x < width && y < height, "pixel outside the image");
  // Rows come first: in a picture 10 wide, x = 3 and y = 2 start at byte (2 * 10 + 3) * 4 = 92.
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
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) {
    error = "cannot write " + path + ": " + std::strerror(errno);
    return false;
  }
  // Written through our own calls: the library's file writing does not look at
  // what fwrite says, and a full disk would pass for a written picture.
  struct Sink {
    std::FILE* file;
    int error = 0;
  } sink{file};
  const auto write = [](void* context, void* data, int size) {
    auto* to = static_cast<Sink*>(context);
    // Once a write has failed, later chunks are dropped, so the error kept is the first one.
    if (to->error == 0 && std::fwrite(data, 1, static_cast<std::size_t>(size), to->file) !=
                              static_cast<std::size_t>(size)) {
      // Zero means no error here, so a short write that leaves errno at 0 is recorded as EIO.
      to->error = errno != 0 ? errno : EIO;
    }
  };
  errno = 0;
  const bool encoded = stbi_write_png_to_func(write, &sink, image.width, image.height, 4,
                                              image.rgba.data(), image.width * 4) != 0;
  // Buffered bytes may reach the disk only now, so a full disk can first show here or at the
  // close.
  if (sink.error == 0 && std::fflush(file) != 0) {
    sink.error = errno != 0 ? errno : EIO;
  }
  if (std::fclose(file) != 0 && sink.error == 0) {
    sink.error = errno != 0 ? errno : EIO;
  }
  if (!encoded || sink.error != 0) {
    error = "cannot write " + path +
            (sink.error != 0 ? ": " + std::string(std::strerror(sink.error)) : "");
    return false;
  }
  return true;
}

}  // namespace platform
