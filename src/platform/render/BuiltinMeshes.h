#pragma once

#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "platform/render/Mesh.h"

namespace platform {

/// The meshes made in code, by the name scene data gives them:
///   "box"          1 x 1 x 1 cube around the origin
///   "hexPrism"     hexagonal prism along z, corner to corner 1, depth 1, a corner up
///   "ring"         flat ring around y, outer radius 0.5, inner 0.35, 0.15 thick
///   "roundedBlock" 1 x 1 x 1 cube with edges rounded by 0.12
///   "shooter"      a figure about 1 tall standing on y = 0, facing +z, with the
///                  bones body, head, armL, armR, legL, legR that an Animator moves
///   "wedge"        1 x 1 x 1 around the origin, its top a slope that climbs from the
///                  bottom edge at -z to the top edge at +z (a ramp)
/// Each is built once and shared.
[[nodiscard]] std::shared_ptr<Mesh> builtinMesh(std::string_view name);
[[nodiscard]] std::span<const std::string_view> builtinMeshNames() noexcept;
/// The same, or null with a message that names the mesh and the known ones.
[[nodiscard]] std::shared_ptr<Mesh> findBuiltinMesh(std::string_view name, std::string& error);

}  // namespace platform
