/*
 * Connects asset paths to the code that produces meshes and materials. A mesh path goes to the
 * builtin lookup; a material path becomes a file name whose text is read and handed to
 * parseMaterial. Failures come back as a null asset with the reason in the error string, and
 * parsing stops at the first problem.
 */
#include "platform/render/RenderAssets.h"

#include <cstdlib>

#include "platform/data/AssetLibrary.h"
#include "platform/data/JsonText.h"
#include "platform/data/SceneLoader.h"
#include "platform/render/BuiltinMeshes.h"

namespace platform {

namespace {

bool hexColor(const std::string& text, Vec4& out) {
  if ((text.size() != 7 && text.size() != 9) || text[0] != '#') {
    return false;
  }
  Vec4 color(1.0f);
  for (std::size_t i = 0; i + 1 < text.size(); i += 2) {
    const std::string pair = text.substr(i + 1, 2);
    char* end = nullptr;
    const long value = std::strtol(pair.c_str(), &end, 16);
    // strtol stops at the first character it cannot use, so a pair such as "4g" ends early and is
    // refused.
    if (end != pair.c_str() + 2) {
      return false;
    }
    color[static_cast<int>(i / 2)] = static_cast<float>(value) / 255.0f;
  }
  out = color;
  return true;
}

bool readColor(const nlohmann::json& value, Vec4& out) {
  if (value.is_string()) {
    return hexColor(value.get<std::string>(), out);
  }
  if (!value.is_array() || (value.size() != 3 && value.size() != 4)) {
    return false;
  }
  Vec4 color(1.0f);
  for (std::size_t i = 0; i < value.size(); ++i) {
    if (!value[i].is_number()) {
      return false;
    }
    color[static_cast<int>(i)] = value[i].get<float>();
  }
  // Written only after every element has passed, so a failed read leaves the caller's colour as it
  // was.
  out = color;
  return true;
}

}  // namespace

std::shared_ptr<Material> parseMaterial(std::string_view text, std::string_view fileName,
                                        std::string& error) {
  nlohmann::json json;
  LoadReport report;
  if (!parseJson(text, fileName, json, report)) {
    error = report.text();
    return nullptr;
  }
  const std::string where(fileName);
  if (!json.is_object()) {
    error = where + ": a material is an object such as {\"color\": \"#e84a5f\"}";
    return nullptr;
  }
  // Keys the file leaves out keep the defaults of a new Material, so an empty object is valid.
  auto material = std::make_shared<Material>();
  for (const auto& [key, value] : json.items()) {
    if (key == "color") {
      if (!readColor(value, material->color)) {
        error = where + ": \"color\" expects [r, g, b], [r, g, b, a] or \"#rrggbb\", got " +
                describeJson(value);
        return nullptr;
      }
    } else if (key == "transparent" || key == "unlit") {
      if (!value.is_boolean()) {
        error = where + ": \"" + key + "\" expects true or false, got " + describeJson(value);
        return nullptr;
      }
      if (key == "transparent") {
        material->blend =
            value.get<bool>() ? Material::Blend::Transparent : Material::Blend::Opaque;
      } else {
        material->unlit = value.get<bool>();
      }
    } else {
      error = where + ": unknown key \"" + key + "\" (a material has color, transparent, unlit)";
      return nullptr;
    }
  }
  return material;
}

void registerRenderAssets(AssetLibrary& library, const std::filesystem::path& assetsRoot) {
  library.setLoader("mesh", [](std::string_view path, std::string& error) {
    return std::shared_ptr<Asset>(findBuiltinMesh(path, error));
  });
  // The root is captured by value, so the loader does not depend on the caller's path object. The
  // path "red" reads materials/red.json under it.
  library.setLoader("material", [assetsRoot](std::string_view path, std::string& error) {
    const std::string fileName = "materials/" + std::string(path) + ".json";
    std::string text;
    LoadReport report;
    if (!readTextFile(assetsRoot / fileName, fileName, text, report)) {
      error = "no material \"" + std::string(path) + "\": " + report.text();
      return std::shared_ptr<Asset>();
    }
    std::shared_ptr<Material> material = parseMaterial(text, fileName, error);
    // On failure parseMaterial has already filled in the error, and the null pointer is passed on.
    if (material != nullptr) {
      material->setPath(std::string(path));
    }
    return std::shared_ptr<Asset>(material);
  });
}

}  // namespace platform
