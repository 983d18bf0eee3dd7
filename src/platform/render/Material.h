#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/core/Asset.h"
#include "platform/core/Math.h"

namespace platform {

/// How a surface looks: a colour, lit by the scene's light, opaque or
/// see-through. Renderers share materials; changing one recolours every
/// renderer that holds it, which is why a renderer can take its own copy.
class Material final : public Asset {
 public:
  static constexpr std::string_view kAssetKind = "material";

  enum class Blend : std::uint8_t {
    Opaque,       ///< writes depth, drawn first, alpha ignored
    Transparent,  ///< blended with what lies behind by the colour's alpha, drawn back to front
  };

  Material() = default;
  explicit Material(Vec4 colorValue, Blend blendMode = Blend::Opaque)
      : color(colorValue), blend(blendMode) {}

  [[nodiscard]] std::string_view assetKind() const noexcept override { return kAssetKind; }

  /// Red, green, blue and alpha in 0..1, in the colour space the screen shows.
  Vec4 color{1.0f};
  Blend blend = Blend::Opaque;
  /// Unlit surfaces show their colour as it is, without light, shadow or shade.
  bool unlit = false;

  [[nodiscard]] bool transparent() const noexcept { return blend == Blend::Transparent; }

  /// A new material with the same look and path, owned by whoever asked.
  [[nodiscard]] std::shared_ptr<Material> copy() const { return std::make_shared<Material>(*this); }

  [[nodiscard]] static std::shared_ptr<Material> make(Vec4 color, Blend blend = Blend::Opaque,
                                                      std::string path = {});
};

}  // namespace platform
