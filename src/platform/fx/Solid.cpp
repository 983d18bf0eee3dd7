#include "platform/fx/Solid.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <initializer_list>
#include <utility>

#include "platform/fx/CapTriangulation.h"
#include "platform/render/Mesh.h"

namespace platform::fx {

namespace {

struct PositionKey {
  std::array<std::uint32_t, 3> bits;
  bool operator==(const PositionKey&) const = default;
};

PositionKey keyOf(const Vec3& p) {
  PositionKey key{};
  for (int i = 0; i < 3; ++i) {
    const float value = p[i] == 0.0f ? 0.0f : p[i];  // -0 and +0 are one place
    std::memcpy(&key.bits[static_cast<std::size_t>(i)], &value, sizeof(float));
  }
  return key;
}

std::uint64_t edgeKey(std::uint32_t a, std::uint32_t b) {
  return a < b ? (static_cast<std::uint64_t>(a) << 32) | b
               : (static_cast<std::uint64_t>(b) << 32) | a;
}

// A corner of a triangle, either an input corner or a cut point.
struct Corner {
  bool isCut;
  std::uint32_t index;
};

// One half of a cut being built: the input corners it uses and the cut points.
struct Half {
  Solid& solid;
  std::vector<std::uint32_t>& fromInput;  // input index -> index in solid, or kNone
  std::vector<std::uint32_t>& fromCut;    // cut point -> index in solid, or kNone

  static constexpr std::uint32_t kNone = 0xffffffffu;

  std::uint32_t input(const Solid& source, std::uint32_t i) {
    if (fromInput[i] == kNone) {
      fromInput[i] = static_cast<std::uint32_t>(solid.positions.size());
      solid.positions.push_back(source.positions[i]);
    }
    return fromInput[i];
  }
  std::uint32_t cut(const std::vector<Vec3>& cutPoints, std::uint32_t c) {
    if (c >= fromCut.size()) {
      fromCut.resize(c + 1, kNone);
    }
    if (fromCut[c] == kNone) {
      fromCut[c] = static_cast<std::uint32_t>(solid.positions.size());
      solid.positions.push_back(cutPoints[c]);
    }
    return fromCut[c];
  }
  /// Adds a triangle, taking its corners in turn: a corner new to this half
  /// gets the next index, so the order is spelled out rather than left to the
  /// compiler's order of evaluating arguments (which GCC and clang differ in).
  void triangle(const Solid& source, const std::vector<Vec3>& cutPoints,
                std::initializer_list<Corner> corners) {
    for (const Corner& c : corners) {
      solid.triangles.push_back(c.isCut ? cut(cutPoints, c.index) : input(source, c.index));
    }
  }
};

// The working lists of a cut, kept from one cut to the next: a break cuts a
// block some sixty times, and lists of its own each time were most of what
// breaking a block allocates. Only the halves' own geometry is new.
struct CutScratch {
  std::vector<float> distance;
  std::vector<Vec3> cutPoints;
  std::vector<std::pair<std::uint64_t, std::uint32_t>> cutOfEdge;
  std::vector<std::uint32_t> fromInput[2];
  std::vector<std::uint32_t> fromCut[2];
  std::vector<std::uint32_t> capNext;
  std::vector<std::pair<PositionKey, bool>> places;
  std::vector<bool> used;
  std::vector<glm::dvec2> flat;
  std::vector<std::uint32_t> cap;
  std::vector<Loop> loops;
  std::vector<Loop> spareLoops;  // emptied outlines whose room the next cut reuses
};

/// The cap outlines of one cut, drawn from and given back to the scratch's spares.
class CutLoops {
 public:
  explicit CutLoops(CutScratch& scratch) : scratch_(scratch) {}
  CutLoops(const CutLoops&) = delete;
  CutLoops& operator=(const CutLoops&) = delete;
  ~CutLoops() {
    for (Loop& loop : scratch_.loops) {
      loop.clear();
      scratch_.spareLoops.push_back(std::move(loop));
    }
    scratch_.loops.clear();
  }
  /// A new, empty outline at the end of the list.
  Loop& add() {
    if (scratch_.spareLoops.empty()) {
      return scratch_.loops.emplace_back();
    }
    Loop& loop = scratch_.loops.emplace_back(std::move(scratch_.spareLoops.back()));
    scratch_.spareLoops.pop_back();
    return loop;
  }
  [[nodiscard]] const std::vector<Loop>& all() const noexcept { return scratch_.loops; }

 private:
  CutScratch& scratch_;
};

// The welding lists of solidFromMesh, kept from one break to the next.
struct WeldScratch {
  std::vector<std::pair<PositionKey, std::uint32_t>> byPlace;  // place, vertex
  std::vector<std::uint32_t> remap;
};

CutScratch& cutScratch() {
  thread_local CutScratch scratch;
  return scratch;
}

}  // namespace

double Solid::volume() const noexcept {
  double v = 0.0;
  for (std::size_t t = 0; t + 2 < triangles.size(); t += 3) {
    const glm::dvec3 a(positions[triangles[t]]);
    const glm::dvec3 b(positions[triangles[t + 1]]);
    const glm::dvec3 c(positions[triangles[t + 2]]);
    v += glm::dot(a, glm::cross(b, c));
  }
  return v / 6.0;
}

Vec3 Solid::centroid() const noexcept {
  glm::dvec3 sum(0.0);
  double total = 0.0;
  for (std::size_t t = 0; t + 2 < triangles.size(); t += 3) {
    const glm::dvec3 a(positions[triangles[t]]);
    const glm::dvec3 b(positions[triangles[t + 1]]);
    const glm::dvec3 c(positions[triangles[t + 2]]);
    const double v = glm::dot(a, glm::cross(b, c));  // six times the tetrahedron to the origin
    sum += (a + b + c) * (v / 4.0);
    total += v;
  }
  if (std::abs(total) < 1e-18) {
    Vec3 low;
    Vec3 high;
    boundingBox(low, high);
    return (low + high) * 0.5f;
  }
  return Vec3(sum / total);
}

void Solid::boundingBox(Vec3& low, Vec3& high) const noexcept {
  low = high = positions.empty() ? Vec3(0.0f) : positions.front();
  for (const Vec3& p : positions) {
    low = glm::min(low, p);
    high = glm::max(high, p);
  }
}

void solidFromMesh(const Mesh& mesh, Solid& solid) {
  solid.positions.clear();
  solid.triangles.clear();
  // The vertices sorted by place, each place numbered in the order its first
  // vertex comes, so that the solid's corners keep the mesh's order.
  thread_local WeldScratch scratch;
  const auto vertices = mesh.vertices();
  auto& byPlace = scratch.byPlace;
  byPlace.clear();
  byPlace.reserve(vertices.size());
  for (std::size_t i = 0; i < vertices.size(); ++i) {
    byPlace.emplace_back(keyOf(vertices[i].position), static_cast<std::uint32_t>(i));
  }
  std::sort(byPlace.begin(), byPlace.end(), [](const auto& x, const auto& y) {
    return x.first.bits != y.first.bits ? x.first.bits < y.first.bits : x.second < y.second;
  });
  // Each vertex's first vertex at its place.
  auto& remap = scratch.remap;
  remap.assign(vertices.size(), 0u);
  for (std::size_t i = 0; i < byPlace.size(); ++i) {
    const bool newPlace = i == 0 || !(byPlace[i].first == byPlace[i - 1].first);
    remap[byPlace[i].second] = newPlace ? byPlace[i].second : remap[byPlace[i - 1].second];
  }
  // Corners numbered by first use: the first vertex of a place takes the next number.
  solid.positions.reserve(vertices.size());
  for (std::size_t i = 0; i < vertices.size(); ++i) {
    if (remap[i] == i) {
      remap[i] = static_cast<std::uint32_t>(solid.positions.size());
      solid.positions.push_back(vertices[i].position);
    } else {
      remap[i] = remap[remap[i]];  // its first vertex, numbered already
    }
  }
  solid.triangles.reserve(mesh.indices().size());
  for (std::uint32_t index : mesh.indices()) {
    solid.triangles.push_back(remap[index]);
  }
}

std::shared_ptr<Mesh> meshFromSolid(const Solid& solid, const Vec3& origin) {
  // A corner is one vertex for every triangle of its face that meets there:
  // the cuts leave each face of a piece in many triangles, and a vertex of its
  // own per triangle corner made a piece's mesh about three times the size.
  // Triangles of one face get normals equal to within rounding; a corner
  // takes the normal of the first triangle of its face to reach it.
  constexpr float kSameFace = 1.0f - 1e-5f;  // normals within about a quarter of a degree
  constexpr std::uint32_t kNone = 0xffffffffu;
  // Scratch kept between pieces, so that a burst of many pieces grows it once.
  thread_local std::vector<std::uint32_t> firstAt;  // position -> its first vertex, or kNone
  thread_local std::vector<std::uint32_t> nextAt;   // vertex -> the next at its position
  thread_local std::vector<MeshVertex> made;
  firstAt.assign(solid.positions.size(), kNone);
  nextAt.clear();
  made.clear();
  std::vector<std::uint32_t> indices;
  indices.reserve(solid.triangles.size() - solid.triangles.size() % 3);
  for (std::size_t t = 0; t + 2 < solid.triangles.size(); t += 3) {
    const std::array<std::uint32_t, 3> corners = {solid.triangles[t], solid.triangles[t + 1],
                                                  solid.triangles[t + 2]};
    const Vec3 a = solid.positions[corners[0]] - origin;
    const Vec3 b = solid.positions[corners[1]] - origin;
    const Vec3 c = solid.positions[corners[2]] - origin;
    const Vec3 face = glm::cross(b - a, c - a);
    const float length = glm::length(face);
    const Vec3 normal = length > 0.0f ? face / length : kUp;
    const std::array<Vec3, 3> at = {a, b, c};
    for (std::size_t k = 0; k < 3; ++k) {
      std::uint32_t vertex = firstAt[corners[k]];
      while (vertex != kNone && glm::dot(made[vertex].normal, normal) < kSameFace) {
        vertex = nextAt[vertex];
      }
      if (vertex == kNone) {
        vertex = static_cast<std::uint32_t>(made.size());
        made.push_back({at[k], normal, 0.0f});
        nextAt.push_back(firstAt[corners[k]]);
        firstAt[corners[k]] = vertex;
      }
      indices.push_back(vertex);
    }
  }
  auto mesh = std::make_shared<Mesh>();
  mesh->setGeometry(std::vector<MeshVertex>(made.begin(), made.end()), std::move(indices));
  return mesh;
}

bool cutSolid(const Solid& solid, const Plane& plane, Solid& below, Solid& above) {
  // Emptied, keeping their room: a shatter tries plane after plane on the same halves.
  auto empty = [&] {
    for (Solid* half : {&below, &above}) {
      half->positions.clear();
      half->triangles.clear();
    }
  };
  empty();
  auto fail = [&] {
    empty();
    return false;
  };
  const std::size_t count = solid.positions.size();
  if (count == 0) {
    return false;
  }
  Vec3 low;
  Vec3 high;
  solid.boundingBox(low, high);
  // Corners this close to the plane would make slivers; the caller tries another plane.
  const float tooClose = 1e-5f * std::max(glm::length(high - low), 1e-6f);
  CutScratch& scratch = cutScratch();
  std::vector<float>& distance = scratch.distance;
  distance.resize(count);
  bool anyBelow = false;
  bool anyAbove = false;
  for (std::size_t i = 0; i < count; ++i) {
    distance[i] = glm::dot(plane.normal, solid.positions[i]) - plane.offset;
    if (std::abs(distance[i]) < tooClose) {
      return false;
    }
    (distance[i] < 0.0f ? anyBelow : anyAbove) = true;
  }
  if (!anyBelow || !anyAbove) {
    return false;
  }

  // One point per cut edge, computed from the edge's ends in a fixed order so
  // that both triangles on the edge get the very same point. The edges are
  // found in an open-addressed table: one block for the whole cut, where a
  // map would allocate for every edge (a break cuts thousands).
  std::vector<Vec3>& cutPoints = scratch.cutPoints;
  cutPoints.clear();
  std::size_t slots = 16;
  while (slots < solid.triangles.size() * 2) {
    slots *= 2;
  }
  constexpr std::uint64_t kNoEdge = ~std::uint64_t{0};
  std::vector<std::pair<std::uint64_t, std::uint32_t>>& cutOfEdge = scratch.cutOfEdge;
  cutOfEdge.assign(slots, {kNoEdge, 0u});
  auto cutPoint = [&](std::uint32_t a, std::uint32_t b) {
    const std::uint64_t key = edgeKey(a, b);
    std::size_t slot = static_cast<std::size_t>((key * 0x9e3779b97f4a7c15ull) >> 20) & (slots - 1);
    while (cutOfEdge[slot].first != kNoEdge) {
      if (cutOfEdge[slot].first == key) {
        return cutOfEdge[slot].second;
      }
      slot = (slot + 1) & (slots - 1);
    }
    const auto index = static_cast<std::uint32_t>(cutPoints.size());
    cutOfEdge[slot] = {key, index};
    const std::uint32_t first = std::min(a, b);
    const std::uint32_t second = std::max(a, b);
    const float t = distance[first] / (distance[first] - distance[second]);
    const Vec3& p = solid.positions[first];
    cutPoints.push_back(p + (solid.positions[second] - p) * t);
    return index;
  };

  for (int h = 0; h < 2; ++h) {
    scratch.fromInput[h].assign(count, Half::kNone);
    scratch.fromCut[h].clear();
  }
  Half halves[2] = {{below, scratch.fromInput[0], scratch.fromCut[0]},
                    {above, scratch.fromInput[1], scratch.fromCut[1]}};
  // Room for either half to take nearly all of the solid and its cap, so
  // that the halves do not grow step by step.
  for (Solid* half : {&below, &above}) {
    half->positions.reserve(count + count / 2);
    half->triangles.reserve(solid.triangles.size() + solid.triangles.size() / 2);
  }
  // The cap of the lower half, as directed edges between cut points (the
  // next point of each, by cut point); the cap runs each edge the other way
  // round from the cut surface beside it.
  std::vector<std::uint32_t>& capNext = scratch.capNext;
  capNext.clear();
  capNext.reserve(solid.positions.size());
  bool manifold = true;

  for (std::size_t t = 0; t + 2 < solid.triangles.size(); t += 3) {
    const std::uint32_t v[3] = {solid.triangles[t], solid.triangles[t + 1], solid.triangles[t + 2]};
    const bool side[3] = {distance[v[0]] > 0.0f, distance[v[1]] > 0.0f, distance[v[2]] > 0.0f};
    if (side[0] == side[1] && side[1] == side[2]) {
      Half& half = halves[side[0] ? 1 : 0];
      half.triangle(solid, cutPoints, {{false, v[0]}, {false, v[1]}, {false, v[2]}});
      continue;
    }
    // Turn the triangle so that its lone corner (alone on its side) comes first.
    int lone = 0;
    if (side[1] != side[0] && side[1] != side[2]) {
      lone = 1;
    } else if (side[2] != side[0] && side[2] != side[1]) {
      lone = 2;
    }
    const std::uint32_t a = v[lone];
    const std::uint32_t b = v[(lone + 1) % 3];
    const std::uint32_t c = v[(lone + 2) % 3];
    const std::uint32_t ab = cutPoint(a, b);
    const std::uint32_t ac = cutPoint(a, c);
    Half& loneHalf = halves[side[lone] ? 1 : 0];
    Half& pairHalf = halves[side[lone] ? 0 : 1];
    loneHalf.triangle(solid, cutPoints, {{false, a}, {true, ab}, {true, ac}});
    pairHalf.triangle(solid, cutPoints, {{true, ab}, {false, b}, {false, c}});
    pairHalf.triangle(solid, cutPoints, {{true, ab}, {false, c}, {true, ac}});
    // The lone triangle runs ab -> ac along the plane, the pair ac -> ab. The
    // lower cap runs against the lower half's edge.
    const bool loneIsBelow = !side[lone];
    const std::uint32_t from = loneIsBelow ? ac : ab;
    const std::uint32_t to = loneIsBelow ? ab : ac;
    if (capNext.size() < cutPoints.size()) {
      capNext.resize(cutPoints.size(), Half::kNone);
    }
    manifold = capNext[from] == Half::kNone && manifold;
    capNext[from] = to;
  }
  if (!manifold) {
    return fail();
  }
  // Two cut points in one place (the plane grazing a sliver) would make the
  // halves look open to anything that joins corners by position; take another plane.
  {
    // Every place once, sorted: a cut point that shares its place with any
    // other corner or cut point shows up next to it.
    // The place, and whether a cut point.
    std::vector<std::pair<PositionKey, bool>>& places = scratch.places;
    places.clear();
    places.reserve(solid.positions.size() + cutPoints.size());
    for (const Vec3& p : solid.positions) {
      places.emplace_back(keyOf(p), false);
    }
    for (const Vec3& p : cutPoints) {
      places.emplace_back(keyOf(p), true);
    }
    std::sort(places.begin(), places.end(), [](const auto& x, const auto& y) {
      return x.first.bits != y.first.bits ? x.first.bits < y.first.bits : x.second < y.second;
    });
    for (std::size_t i = 1; i < places.size(); ++i) {
      if (places[i].first == places[i - 1].first && places[i].second) {
        return fail();
      }
    }
  }

  // Chain the cap edges into closed outlines, starting from the cut points in
  // their own order (not the hash map's, which differs between libraries), so
  // that every build cuts the same pieces.
  CutLoops loops(scratch);
  std::vector<bool>& used = scratch.used;
  used.assign(cutPoints.size(), false);
  for (std::uint32_t start = 0; start < cutPoints.size(); ++start) {
    if (used[start] || start >= capNext.size() || capNext[start] == Half::kNone) {
      continue;
    }
    Loop& loop = loops.add();
    std::uint32_t at = start;
    while (!used[at]) {
      used[at] = true;
      loop.push_back(at);
      if (at >= capNext.size() || capNext[at] == Half::kNone) {
        return fail();  // an outline that does not close: the solid was not closed
      }
      at = capNext[at];
    }
    if (at != start) {
      return fail();
    }
  }

  // Flat coordinates in the plane with u x v = normal, so the lower cap's
  // outward normal (+normal) is counter-clockwise in (u, v).
  const glm::dvec3 n(plane.normal);
  const glm::dvec3 helper = std::abs(n.x) < 0.9 ? glm::dvec3(1, 0, 0) : glm::dvec3(0, 1, 0);
  const glm::dvec3 u = glm::normalize(glm::cross(helper, n));
  const glm::dvec3 w = glm::cross(n, u);
  std::vector<glm::dvec2>& flat = scratch.flat;
  flat.resize(cutPoints.size());
  for (std::size_t i = 0; i < cutPoints.size(); ++i) {
    const glm::dvec3 p(cutPoints[i]);
    flat[i] = {glm::dot(p, u), glm::dot(p, w)};
  }
  std::vector<std::uint32_t>& cap = scratch.cap;
  cap.clear();
  if (!triangulateCap(flat, loops.all(), cap)) {
    return fail();
  }
  for (std::size_t i = 0; i + 2 < cap.size(); i += 3) {
    halves[0].triangle(solid, cutPoints, {{true, cap[i]}, {true, cap[i + 1]}, {true, cap[i + 2]}});
    halves[1].triangle(solid, cutPoints, {{true, cap[i]}, {true, cap[i + 2]}, {true, cap[i + 1]}});
  }
  return true;
}

}  // namespace platform::fx
