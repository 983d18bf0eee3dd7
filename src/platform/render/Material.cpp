/*
 * Makes a shared material from a colour and blend mode, then sets its path.
 */
#include "platform/render/Material.h"

namespace platform {

std::shared_ptr<Material> Material::make(Vec4 color, Blend blend, std::string path) {
  auto material = std::make_shared<Material>(color, blend);
  material->setPath(std::move(path));
  return material;
}

}  // namespace platform
