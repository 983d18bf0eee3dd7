#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "platform/render/Material.h"

namespace platform {

class AssetLibrary;

/// Teaches an asset library the render module's kinds of asset, so that scene
/// data can name them by path:
///   "mesh"      a mesh made in code, by its name: "box", "hexPrism", "ring",
///               "roundedBlock", "shooter", "wedge" (see BuiltinMeshes.h);
///   "material"  the file <assetsRoot>/materials/<path>.json, such as
///               {"color": "#e84a5f", "transparent": false, "unlit": false}.
/// An unknown mesh or a missing or broken material file is an error that
/// names it, and the scene that asks for it does not load.
void registerRenderAssets(AssetLibrary& library, const std::filesystem::path& assetsRoot);

/// A material from the text of a material file; null with the reason in `error`.
/// "color" is [r, g, b], [r, g, b, a] (0 to 1), "#rrggbb" or "#rrggbbaa";
/// "transparent" and "unlit" are optional flags.
[[nodiscard]] std::shared_ptr<Material> parseMaterial(std::string_view text,
                                                      std::string_view fileName,
                                                      std::string& error);

}  // namespace platform
