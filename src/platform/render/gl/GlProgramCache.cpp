/*
 * Stores a driver's linked program as a fixed header followed by the driver's bytes, and gives it
 * back only when the header matches what the caller expects. The caller makes a key with
 * programKey and passes the same key to reading and writing, so a changed driver or shader source
 * makes the old file a miss. A miss of any kind is an empty result, without a reason.
 */
#include "platform/render/gl/GlProgramCache.h"

#include <cstring>

#include "platform/core/ReplaceFile.h"
#include "platform/render/SdfFontCache.h"

namespace platform::gl {

namespace {

constexpr char kMagic[8] = {'S', 'R', 'G', 'L', 'P', 'R', 'O', 'G'};
// Written in the machine's own order: a machine of the other order reads 0x04030201 and refuses
// the file.
constexpr std::uint32_t kByteOrder = 0x01020304;

// The fields add up to 48 bytes with no padding between them; `unused` fills the four bytes that
// would otherwise be a gap before bodySize. Changing a field changes the file's layout, so
// kProgramFileVersion must change too.
struct Header {
  char magic[8] = {};
  std::uint32_t byteOrder = 0;
  std::uint32_t version = 0;
  std::uint64_t key = 0;
  std::uint32_t format = 0;
  std::uint32_t unused = 0;
  std::uint64_t bodySize = 0;
  std::uint64_t bodyFingerprint = 0;
};
static_assert(sizeof(Header) == 48, "the header is read and written whole");

// Far beyond any program of the game's; a larger size is damage.
constexpr std::uint64_t kLargestBody = 64ull << 20;

std::uint64_t mix(std::uint64_t h, std::string_view text) noexcept {
  const std::uint64_t part = sdf_cache::fingerprint(
      std::span(reinterpret_cast<const unsigned char*>(text.data()), text.size()));
  // Each part hashed on its own and folded in: "ab"+"c" differs from "a"+"bc".
  return (h ^ part) * 0x9e3779b97f4a7c15ull + (h >> 29);
}

}  // namespace

std::uint64_t programKey(std::string_view driver, std::string_view vertexSource,
                         std::string_view fragmentSource) noexcept {
  std::uint64_t h = kProgramFileVersion;
  for (const std::string_view part : {driver, vertexSource, fragmentSource}) {
    h = mix(h, part);
  }
  return h;
}

std::filesystem::path programFile(const std::filesystem::path& folder, std::string_view name) {
  return folder / (std::string(name) + ".glprogram");
}

std::optional<ProgramBinary> readProgramFile(const std::filesystem::path& file, std::uint64_t key) {
  std::vector<unsigned char> bytes;
  if (!sdf_cache::readFontFile(file, bytes) || bytes.size() < sizeof(Header)) {
    return std::nullopt;
  }
  Header h;
  std::memcpy(&h, bytes.data(), sizeof h);
  const std::span<const unsigned char> body = std::span(bytes).subspan(sizeof h);
  // The body's fingerprint comes last, as it has to read all the bytes. The size test catches a
  // cut file first: a header that says 1000 with 900 bytes behind it is refused.
  if (std::memcmp(h.magic, kMagic, sizeof kMagic) != 0 || h.byteOrder != kByteOrder ||
      h.version != kProgramFileVersion || h.key != key || h.bodySize > kLargestBody ||
      h.bodySize != body.size() || body.empty() ||
      h.bodyFingerprint != sdf_cache::fingerprint(body)) {
    return std::nullopt;
  }
  ProgramBinary binary;
  binary.format = h.format;
  binary.bytes.assign(body.begin(), body.end());
  return binary;
}

bool writeProgramFile(const std::filesystem::path& file, std::uint64_t key,
                      const ProgramBinary& binary, std::string& error) {
  Header h;
  std::memcpy(h.magic, kMagic, sizeof kMagic);
  h.byteOrder = kByteOrder;
  h.version = kProgramFileVersion;
  h.key = key;
  h.format = binary.format;
  h.bodySize = binary.bytes.size();
  h.bodyFingerprint = sdf_cache::fingerprint(binary.bytes);

  // The header goes out as raw bytes, the same way readProgramFile copies it back in.
  const std::span<const unsigned char> header(reinterpret_cast<const unsigned char*>(&h), sizeof h);
  if (!replaceFile(file, {header, binary.bytes})) {
    error = "cannot write the linked program " + file.string();
    return false;
  }
  return true;
}

}  // namespace platform::gl
