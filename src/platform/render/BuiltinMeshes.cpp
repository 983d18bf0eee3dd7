/*
 * Builds the named meshes from boxes, prisms, rings and loose triangles, and keeps each finished
 * one in a map for the life of the program. A lookup goes to the map first and to make() only on a
 * miss. Callers share one mutable Mesh, so a change through one pointer reaches them all.
 */
#include "platform/render/BuiltinMeshes.h"

#include <array>
#include <map>
#include <string>

#include "platform/render/MeshBuilder.h"

namespace platform {

namespace {

// Keep this in step with the branches of make(): the list feeds the error message and
// builtinMeshNames(), while make() alone decides what can be built.
constexpr std::array<std::string_view, 7> kNames = {"bat",          "box",     "hexPrism", "ring",
                                                    "roundedBlock", "shooter", "wedge"};

std::shared_ptr<Mesh> makeBat() {
  // A round body with ears, and a wing on each side hinged at the shoulder.
  enum Bone { Body, WingL, WingR };
  // The order must match the enum, whose values serve both as parent indices and as the bones
  // given to the builder. Each wing's box ends at x = 0.17 on its side, right at its pivot, so it
  // turns about its inner edge.
  std::vector<MeshBone> bones = {
      {"body", {0.0f, 0.0f, 0.0f}, -1},
      {"wingL", {-0.17f, 0.04f, 0.0f}, Body},
      {"wingR", {0.17f, 0.04f, 0.0f}, Body},
  };
  MeshBuilder b;
  b.setBone(Body);
  b.addRoundedBox({0.0f, 0.0f, 0.0f}, {0.4f, 0.36f, 0.32f}, 0.1f, 2);
  b.addBox({-0.1f, 0.23f, 0.0f}, {0.08f, 0.14f, 0.06f});  // ears
  b.addBox({0.1f, 0.23f, 0.0f}, {0.08f, 0.14f, 0.06f});
  b.setBone(WingL);
  b.addBox({-0.5f, 0.04f, 0.02f}, {0.66f, 0.04f, 0.34f});
  b.addBox({-0.74f, 0.0f, 0.02f}, {0.2f, 0.04f, 0.22f});  // the wing tip droops
  b.setBone(WingR);
  b.addBox({0.5f, 0.04f, 0.02f}, {0.66f, 0.04f, 0.34f});
  b.addBox({0.74f, 0.0f, 0.02f}, {0.2f, 0.04f, 0.22f});
  auto mesh = b.build("bat");
  mesh->setBones(std::move(bones));
  return mesh;
}

std::shared_ptr<Mesh> makeShooter() {
  // Bones, parents first. Legs hang from the hips, arms from the shoulders.
  enum Bone { Body, Head, ArmL, ArmR, LegL, LegR };
  // The legs have no parent, so the body's bob and lean leave them alone, while head and arms
  // follow the body. Each leg box spans y 0 to 0.42, with its pivot at the top.
  std::vector<MeshBone> bones = {
      {"body", {0.0f, 0.42f, 0.0f}, -1},     {"head", {0.0f, 0.8f, 0.0f}, Body},
      {"armL", {-0.25f, 0.74f, 0.0f}, Body}, {"armR", {0.25f, 0.74f, 0.0f}, Body},
      {"legL", {-0.095f, 0.42f, 0.0f}, -1},  {"legR", {0.095f, 0.42f, 0.0f}, -1},
  };
  MeshBuilder b;
  b.setBone(Body);
  b.addRoundedBox({0.0f, 0.6f, 0.0f}, {0.38f, 0.38f, 0.24f}, 0.06f, 2);
  b.setBone(Head);
  b.addRoundedBox({0.0f, 0.93f, 0.0f}, {0.26f, 0.26f, 0.26f}, 0.08f, 2);
  b.setBone(ArmL);
  b.addRoundedBox({-0.25f, 0.59f, 0.0f}, {0.1f, 0.34f, 0.12f}, 0.04f, 1);
  b.setBone(ArmR);
  b.addRoundedBox({0.25f, 0.59f, 0.0f}, {0.1f, 0.34f, 0.12f}, 0.04f, 1);
  b.addBox({0.25f, 0.44f, 0.12f}, {0.07f, 0.08f, 0.26f});  // the blaster, pointing forward
  b.setBone(LegL);
  b.addRoundedBox({-0.095f, 0.21f, 0.0f}, {0.14f, 0.42f, 0.16f}, 0.04f, 1);
  b.setBone(LegR);
  b.addRoundedBox({0.095f, 0.21f, 0.0f}, {0.14f, 0.42f, 0.16f}, 0.04f, 1);
  auto mesh = b.build("shooter");
  mesh->setBones(std::move(bones));
  return mesh;
}

/// A flat triangle whose front faces `outward`.
void addTriangle(MeshBuilder& b, const Vec3& p, const Vec3& q, const Vec3& r, const Vec3& outward) {
  const std::uint32_t ip = b.vertex(p, outward);
  const std::uint32_t iq = b.vertex(q, outward);
  const std::uint32_t ir = b.vertex(r, outward);
  // The cross product tells which way p, q, r winds, and two corners are swapped if it points
  // against `outward`. Both wedge sides give (-1, 0, 0): the left one keeps its order, the right
  // one is swapped.
  if (glm::dot(glm::cross(q - p, r - p), outward) >= 0.0f) {
    b.triangle(ip, iq, ir);
  } else {
    b.triangle(ip, ir, iq);
  }
}

void addWedge(MeshBuilder& b) {
  // The slope climbs from the bottom front edge to the top back edge.
  const float h = 0.5f;
  const Vec3 lowL(-h, -h, -h), lowR(h, -h, -h), baseBackL(-h, -h, h), baseBackR(h, -h, h);
  const Vec3 topL(-h, h, h), topR(h, h, h);
  b.quad(lowL, lowR, baseBackR, baseBackL, {0.0f, -1.0f, 0.0f});
  b.quad(baseBackL, baseBackR, topR, topL, {0.0f, 0.0f, 1.0f});
  // The slope runs along (0, 1, 1), so its normal is (0, 1, -1), up and toward the front.
  b.quad(lowL, lowR, topR, topL, glm::normalize(Vec3(0.0f, 1.0f, -1.0f)));
  addTriangle(b, lowL, baseBackL, topL, {-1.0f, 0.0f, 0.0f});
  addTriangle(b, lowR, baseBackR, topR, {1.0f, 0.0f, 0.0f});
}

std::shared_ptr<Mesh> make(std::string_view name) {
  MeshBuilder b;
  if (name == "bat") {
    return makeBat();
  }
  if (name == "box") {
    b.addBox(Vec3(0.0f), Vec3(1.0f));
  } else if (name == "hexPrism") {
    b.addPrism(6, 0.5f, 1.0f);
  } else if (name == "ring") {
    b.addRing(0.5f, 0.35f, 0.15f, 40);
  } else if (name == "roundedBlock") {
    b.addRoundedBox(Vec3(0.0f), Vec3(1.0f), 0.12f, 3);
  } else if (name == "shooter") {
    return makeShooter();
  } else if (name == "wedge") {
    addWedge(b);
  } else {
    return nullptr;
  }
  return b.build(std::string(name));
}

}  // namespace

std::shared_ptr<Mesh> builtinMesh(std::string_view name) {
  // The transparent comparator lets find() take a string_view without making a string.
  static std::map<std::string, std::shared_ptr<Mesh>, std::less<>> built;
  if (const auto it = built.find(name); it != built.end()) {
    return it->second;
  }
  std::shared_ptr<Mesh> mesh = make(name);
  // Unknown names are not stored, so they cannot fill the map.
  if (mesh != nullptr) {
    built.emplace(std::string(name), mesh);
  }
  return mesh;
}

std::span<const std::string_view> builtinMeshNames() noexcept {
  return kNames;
}

std::shared_ptr<Mesh> findBuiltinMesh(std::string_view name, std::string& error) {
  std::shared_ptr<Mesh> mesh = builtinMesh(name);
  // `error` is written only on failure and otherwise keeps what it held.
  if (mesh == nullptr) {
    error = "unknown mesh '" + std::string(name) + "'; the meshes made in code are";
    for (std::string_view known : kNames) {
      error += " ";
      error += known;
    }
  }
  return mesh;
}

}  // namespace platform
