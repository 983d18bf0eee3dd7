#pragma once

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

namespace platform::fx {

/// A closed outline in the plane of a cut: indices into a shared point list.
using Loop = std::vector<std::uint32_t>;

/// Fills the region that closed loops enclose with triangles, for the cap of
/// a cut. Outer outlines run counter-clockwise, holes clockwise (as the cut
/// of a closed surface leaves them); a hole is joined to the outline around
/// it, so a cut through a ring caps as a ring. Every point of every loop is
/// kept, also where three lie on one line, so the cap meets the cut surface
/// edge for edge. Triangles come out counter-clockwise, three indices each.
/// False when the loops cannot be filled (crossing outlines).
bool triangulateCap(const std::vector<glm::dvec2>& points, const std::vector<Loop>& loops,
                    std::vector<std::uint32_t>& triangles);

}  // namespace platform::fx
