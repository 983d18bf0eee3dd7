#include "platform/fx/CapTriangulation.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <span>

namespace platform::fx {

namespace {

using Point = glm::dvec2;

double cross(const Point& o, const Point& a, const Point& b) {
  return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

double signedArea(const std::vector<Point>& points, const Loop& loop) {
  double area = 0.0;
  for (std::size_t i = 0; i < loop.size(); ++i) {
    const Point& a = points[loop[i]];
    const Point& b = points[loop[(i + 1) % loop.size()]];
    area += a.x * b.y - b.x * a.y;
  }
  return area * 0.5;
}

bool insideLoop(const std::vector<Point>& points, const Loop& loop, const Point& p) {
  bool inside = false;
  for (std::size_t i = 0, j = loop.size() - 1; i < loop.size(); j = i++) {
    const Point& a = points[loop[i]];
    const Point& b = points[loop[j]];
    if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) {
      inside = !inside;
    }
  }
  return inside;
}

// Whether segments pq and ab cross at a point inside both (touching ends do not count).
bool properlyCross(const Point& p, const Point& q, const Point& a, const Point& b) {
  const double d1 = cross(p, q, a);
  const double d2 = cross(p, q, b);
  const double d3 = cross(a, b, p);
  const double d4 = cross(a, b, q);
  return ((d1 > 0.0 && d2 < 0.0) || (d1 < 0.0 && d2 > 0.0)) &&
         ((d3 > 0.0 && d4 < 0.0) || (d3 < 0.0 && d4 > 0.0));
}

bool segmentClear(const std::vector<Point>& points, const std::vector<const Loop*>& loops,
                  std::uint32_t from, std::uint32_t to) {
  const Point& p = points[from];
  const Point& q = points[to];
  for (const Loop* loop : loops) {
    for (std::size_t i = 0; i < loop->size(); ++i) {
      const std::uint32_t a = (*loop)[i];
      const std::uint32_t b = (*loop)[(i + 1) % loop->size()];
      if (a == from || a == to || b == from || b == to) {
        continue;
      }
      if (properlyCross(p, q, points[a], points[b])) {
        return false;
      }
    }
  }
  return true;
}

// Splices a hole into the outline around it through a bridge from the hole's
// rightmost point to the nearest outline point it can see.
bool bridgeHole(const std::vector<Point>& points, Loop& outline, const Loop& hole,
                const std::vector<const Loop*>& obstacles, Loop& merged) {
  std::size_t start = 0;
  for (std::size_t i = 1; i < hole.size(); ++i) {
    if (points[hole[i]].x > points[hole[start]].x) {
      start = i;
    }
  }
  const Point& m = points[hole[start]];
  std::size_t best = outline.size();
  double bestDistance = std::numeric_limits<double>::infinity();
  for (std::size_t i = 0; i < outline.size(); ++i) {
    const Point& v = points[outline[i]];
    const double distance = glm::dot(v - m, v - m);
    if (distance < bestDistance && segmentClear(points, obstacles, hole[start], outline[i])) {
      best = i;
      bestDistance = distance;
    }
  }
  if (best == outline.size()) {
    return false;
  }
  merged.clear();
  merged.reserve(outline.size() + hole.size() + 2);
  merged.insert(merged.end(), outline.begin(),
                outline.begin() + static_cast<std::ptrdiff_t>(best) + 1);
  for (std::size_t k = 0; k <= hole.size(); ++k) {
    merged.push_back(hole[(start + k) % hole.size()]);
  }
  merged.insert(merged.end(), outline.begin() + static_cast<std::ptrdiff_t>(best), outline.end());
  outline.swap(merged);
  return true;
}

// Inside the triangle or within `slack` of it (cross products scaled by the edge).
bool insideOrNear(const Point& p, const Point& a, const Point& b, const Point& c, double slack) {
  return cross(a, b, p) >= -slack && cross(b, c, p) >= -slack && cross(c, a, p) >= -slack;
}

// Ear clipping of one simple outline (bridges make some points appear twice).
// Corners that turn by less than the rounding of three points on one line are
// not ears: clipping them would leave slivers that a later cut cannot tell
// apart from their neighbours.
// The outline is used up.
void clipEars(const std::vector<Point>& points, Loop& polygon, std::vector<std::uint32_t>& out) {
  Point low(std::numeric_limits<double>::infinity());
  Point high(-std::numeric_limits<double>::infinity());
  for (std::uint32_t i : polygon) {
    low = glm::min(low, points[i]);
    high = glm::max(high, points[i]);
  }
  const Point size = high - low;
  const double flat = 1e-6 * std::max(glm::dot(size, size), 1e-300);
  while (polygon.size() > 3) {
    const std::size_t n = polygon.size();
    std::size_t ear = n;
    double widest = -std::numeric_limits<double>::infinity();
    std::size_t widestIndex = 0;
    for (std::size_t i = 0; i < n && ear == n; ++i) {
      const std::uint32_t a = polygon[(i + n - 1) % n];
      const std::uint32_t v = polygon[i];
      const std::uint32_t b = polygon[(i + 1) % n];
      const double turn = cross(points[a], points[v], points[b]);
      if (turn > widest) {
        widest = turn;
        widestIndex = i;
      }
      if (!(turn > flat)) {
        continue;  // reflex, or three points on a line
      }
      bool blocked = false;
      for (std::size_t k = 0; k < n && !blocked; ++k) {
        const std::uint32_t w = polygon[k];
        if (w == a || w == v || w == b || points[w] == points[a] || points[w] == points[v] ||
            points[w] == points[b]) {
          continue;
        }
        blocked = insideOrNear(points[w], points[a], points[v], points[b], flat);
      }
      if (!blocked) {
        ear = i;
      }
    }
    if (ear == n) {
      ear = widestIndex;  // rounding left no clean ear: take the most convex corner
    }
    out.push_back(polygon[(ear + n - 1) % n]);
    out.push_back(polygon[ear]);
    out.push_back(polygon[(ear + 1) % n]);
    polygon.erase(polygon.begin() + static_cast<std::ptrdiff_t>(ear));
  }
  if (polygon.size() == 3) {
    out.insert(out.end(), polygon.begin(), polygon.end());
  }
}

struct Outline {
  const Loop* loop = nullptr;
  double area = 0.0;
  std::vector<const Loop*> holes;
};

// The working lists of a cap, kept from one cap to the next: a break caps
// some sixty cuts.
struct CapScratch {
  std::vector<Outline> outlines;  // the first `used` are this cap's
  std::vector<const Loop*> holes;
  std::vector<const Loop*> obstacles;
  Loop merged;
  Loop bridged;
};

CapScratch& capScratch() {
  thread_local CapScratch scratch;
  return scratch;
}

}  // namespace

bool triangulateCap(const std::vector<Point>& points, const std::vector<Loop>& loops,
                    std::vector<std::uint32_t>& triangles) {
  CapScratch& scratch = capScratch();
  std::vector<Outline>& outlines = scratch.outlines;
  std::size_t used = 0;
  std::vector<const Loop*>& holes = scratch.holes;
  holes.clear();
  for (const Loop& loop : loops) {
    if (loop.size() < 3) {
      continue;
    }
    const double area = signedArea(points, loop);
    if (area > 0.0) {
      if (used == outlines.size()) {
        outlines.emplace_back();
      }
      Outline& outline = outlines[used++];
      outline.loop = &loop;
      outline.area = area;
      outline.holes.clear();
    } else if (area < 0.0) {
      holes.push_back(&loop);
    }
  }
  const auto mine = std::span(outlines).first(used);
  // Each hole belongs to the smallest outline around it.
  for (const Loop* hole : holes) {
    Outline* owner = nullptr;
    for (Outline& outline : mine) {
      if (insideLoop(points, *outline.loop, points[(*hole)[0]]) &&
          (owner == nullptr || outline.area < owner->area)) {
        owner = &outline;
      }
    }
    if (owner == nullptr) {
      return false;
    }
    owner->holes.push_back(hole);
  }
  for (Outline& outline : mine) {
    // Rightmost holes first, so that later bridges can go through the earlier holes' gaps.
    std::sort(outline.holes.begin(), outline.holes.end(), [&](const Loop* a, const Loop* b) {
      auto right = [&](const Loop* l) {
        double x = -std::numeric_limits<double>::infinity();
        for (std::uint32_t i : *l) {
          x = std::max(x, points[i].x);
        }
        return x;
      };
      return right(a) > right(b);
    });
    std::vector<const Loop*>& obstacles = scratch.obstacles;
    obstacles.clear();
    obstacles.push_back(outline.loop);
    obstacles.insert(obstacles.end(), outline.holes.begin(), outline.holes.end());
    Loop& merged = scratch.merged;
    merged.assign(outline.loop->begin(), outline.loop->end());
    for (const Loop* hole : outline.holes) {
      obstacles[0] = &merged;
      if (!bridgeHole(points, merged, *hole, obstacles, scratch.bridged)) {
        return false;
      }
    }
    clipEars(points, merged, triangles);
  }
  return true;
}

}  // namespace platform::fx
