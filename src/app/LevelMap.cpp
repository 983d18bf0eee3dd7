/*
 * Draws a level template from above and lists its pieces. The game scene and the template are
 * loaded, a laid-out copy of the template is flattened into numbered pieces with a kind and boxes
 * on the ground, and the pieces are painted on a canvas. The picture and the printed table come
 * from the same list, so a number means the same piece in both. World z grows up the picture while
 * pixel rows grow down it, so the canvas turns z over.
 */
#include "app/LevelMap.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <ostream>

#include "app/LevelToolScene.h"
#include "app/TrackCheck.h"
#include "game/common/Tags.h"
#include "game/flow/GameManager.h"
#include "game/flow/Track.h"
#include "game/gates/Gate.h"
#include "game/gates/GateRules.h"
#include "game/gates/ValueGate.h"
#include "game/targets/CheckPoint.h"
#include "platform/core/Object.h"
#include "platform/core/Scene.h"
#include "platform/data/Resources.h"
#include "platform/physics/Collider.h"

namespace app {

namespace {

using Kind = MapPiece::Kind;

/// World units of margin round the track: room for the numbers of the
/// pieces at its edges.
constexpr float kMargin = 1.75f;

/// Digits 0 to 9, three columns by five rows, top row first, high bit left.
constexpr std::array<std::array<std::uint8_t, 5>, 10> kDigits = {{
    {7, 5, 5, 5, 7},
    {2, 6, 2, 2, 7},
    {7, 1, 7, 4, 7},
    {7, 1, 7, 1, 7},
    {5, 5, 7, 1, 1},
    {7, 4, 7, 1, 7},
    {7, 4, 7, 5, 7},
    {7, 1, 1, 1, 1},
    {7, 5, 7, 5, 7},
    {7, 5, 7, 1, 7},
}};
/// Each dot of a digit is this many pixels square.
constexpr int kDot = 3;

struct Rgb {
  std::uint8_t r, g, b;
};

/// The game's colour of a gate that hurts (GateRed).
constexpr Rgb kBadGate = {232, 89, 12};

Rgb colourOf(Kind kind) {
  switch (kind) {
    case Kind::Track:
      return {150, 160, 175};
    case Kind::Finish:
      return {250, 250, 250};
    case Kind::Gate:
      return {31, 181, 168};  // the game's good gate (GateGreen); a bad one is kBadGate
    case Kind::Shooter:
      return {70, 130, 250};
    case Kind::Target:
      return {235, 110, 160};
    case Kind::Obstacle:
      return {220, 40, 50};
    case Kind::Wall:
      return {120, 230, 240};
    case Kind::Pickup:
      return {250, 220, 40};
    case Kind::Other:
      return {170, 90, 200};
  }
  return {0, 0, 0};
}

/// The kind of the first object in the subtree that tells one.
bool kindIn(const platform::Object& object, Kind& kind) {
  // Components are asked before tags, so a gate counts as a gate whatever its tag says.
  const std::string_view tag = object.tag();
  if (object.getComponent<game::CheckPoint>() != nullptr) {
    kind = Kind::Wall;
  } else if (object.getComponent<game::Gate>() != nullptr ||
             object.getComponent<game::ValueGate>() != nullptr) {
    kind = Kind::Gate;
  } else if (tag == game::tags::kFloor) {
    kind = Kind::Track;
  } else if (tag == game::tags::kFinishLine) {
    kind = Kind::Finish;
  } else if (tag == game::tags::kShooter) {
    kind = Kind::Shooter;
  } else if (tag == game::tags::kHexagon || tag == game::tags::kEnemy) {
    kind = Kind::Target;
  } else if (tag == game::tags::kObstacle) {
    kind = Kind::Obstacle;
  } else if (tag == game::tags::kMoney || tag == game::tags::kGem) {
    kind = Kind::Pickup;
  } else {
    // Nothing on the object itself tells, so its children are searched depth first and the first
    // answer wins. When none has one, `kind` keeps the value the caller gave it.
    for (const platform::Object* child : object.children()) {
      if (kindIn(*child, kind)) {
        return true;
      }
    }
    return false;
  }
  return true;
}

/// Whether the object is a gate that looks red to the player.
bool looksBad(const platform::Object& object, bool inherited) {
  // A shooting type gate goes by the game's own colour rule; the other types look bad below 1, so
  // 0 is bad and 1 is good.
  if (const auto* gate = object.getComponent<game::Gate>()) {
    return gate->_gateType == game::Gate::gateType::shootingType
               ? !game::gates::shootingTypeLooksGreen(gate->shootingTypeValue)
               : gate->value() < 1;
  }
  if (const auto* gate = object.getComponent<game::ValueGate>()) {
    // Bad when the two tests disagree: a gate that multiplies is bad below 0, one that does not is
    // bad from 0 up. With the value 2 the first is good and the second bad.
    return gate->multiplies() != (gate->value >= 0);
  }
  // An object without a gate component takes its parent's answer, so colliders on the children of
  // a gate get the gate's colour.
  return inherited;
}

// Adds one footprint for each collider in the subtree. An inactive object ends the walk there, so
// its descendants add nothing either.
void footprintsOf(const platform::Object& object, std::vector<MapPiece::Footprint>& out,
                  bool bad = false) {
  if (!object.activeSelf()) {
    return;
  }
  bad = looksBad(object, bad);
  for (const auto& component : object.components()) {
    const auto* collider = dynamic_cast<const platform::Collider*>(component.get());
    if (collider == nullptr) {
      continue;
    }
    const platform::Collider::Box box = collider->localBox();
    const platform::Mat4& world = object.transform().worldMatrix();
    // The bounds start inside out, so the first corner sets all four of them.
    MapPiece::Footprint f{std::numeric_limits<float>::max(), std::numeric_limits<float>::lowest(),
                          std::numeric_limits<float>::max(), std::numeric_limits<float>::lowest(),
                          bad};
    // Bit 0 of `corner` picks the side in x and bit 1 the side in z, at the middle height of the
    // box. The footprint is the upright rectangle round the four turned corners, so it can be
    // larger than the box: a 2 by 2 box turned 45 degrees about the vertical gives about 2.83 by
    // 2.83.
    for (int corner = 0; corner < 4; ++corner) {
      const platform::Vec3 sign((corner & 1) != 0 ? 0.5f : -0.5f, 0.0f,
                                (corner & 2) != 0 ? 0.5f : -0.5f);
      const platform::Vec3 at(world * glm::vec4(box.center + sign * box.size, 1.0f));
      f.left = std::min(f.left, at.x);
      f.right = std::max(f.right, at.x);
      f.back = std::min(f.back, at.z);
      f.front = std::max(f.front, at.z);
    }
    out.push_back(f);
  }
  for (const platform::Object* child : object.children()) {
    footprintsOf(*child, out, bad);
  }
}

class Canvas {
 public:
  Canvas(float left, float back, float right, float front, int pixelsPerUnit)
      : left_(left), front_(front), scale_(static_cast<float>(pixelsPerUnit)) {
    image_.width = static_cast<int>(std::ceil((right - left) * scale_));
    image_.height = static_cast<int>(std::ceil((front - back) * scale_));
    // Every byte starts at 255 because `fill` writes only the three colour bytes; this is what
    // makes the picture opaque.
    image_.rgba.assign(
        static_cast<std::size_t>(image_.width) * static_cast<std::size_t>(image_.height) * 4, 255);
    fill(0, 0, image_.width, image_.height, {40, 44, 52});
  }

  // Columns count from the left edge and rows from the front edge. With the front at 100 and 16
  // pixels to a unit, z 98 lands on row 32.
  [[nodiscard]] int column(float x) const { return static_cast<int>((x - left_) * scale_); }
  [[nodiscard]] int row(float z) const { return static_cast<int>((front_ - z) * scale_); }
  [[nodiscard]] int width() const noexcept { return image_.width; }

  // The right and bottom ends are not painted. Clamping all four keeps the pixel index inside the
  // image, so callers may pass boxes that stick out, and a box wholly outside paints nothing.
  void fill(int x0, int y0, int x1, int y1, Rgb colour) {
    x0 = std::clamp(x0, 0, image_.width);
    x1 = std::clamp(x1, 0, image_.width);
    y0 = std::clamp(y0, 0, image_.height);
    y1 = std::clamp(y1, 0, image_.height);
    for (int y = y0; y < y1; ++y) {
      for (int x = x0; x < x1; ++x) {
        std::uint8_t* p =
            &image_.rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(image_.width) +
                          static_cast<std::size_t>(x)) *
                         4];
        p[0] = colour.r;
        p[1] = colour.g;
        p[2] = colour.b;
      }
    }
  }

  void box(const MapPiece::Footprint& f, Rgb colour) {
    // At least two pixels, so that a thin line of a piece still shows.
    const int x0 = column(f.left);
    const int y0 = row(f.front);
    fill(x0, y0, std::max(column(f.right), x0 + 2), std::max(row(f.back), y0 + 2), colour);
  }

  // A digit takes three dots and a gap of one, and the last gap is dropped: a two-digit number is
  // 2 * 12 - 3 = 21 pixels wide.
  [[nodiscard]] static int numberWidth(int value) {
    return static_cast<int>(std::to_string(value).size()) * 4 * kDot - kDot;
  }

  /// A number centred on a pixel: white digits on a black outline.
  void number(int value, int cx, int cy) {
    // The value must not be negative, since each character is used as an index into the digit
    // table. Piece numbers start at 1.
    const std::string digits = std::to_string(value);
    const int width = numberWidth(value);
    const int x0 = cx - width / 2;
    const int y0 = cy - 5 * kDot / 2;
    fill(x0 - kDot, y0 - kDot, x0 + width + kDot, y0 + 6 * kDot, {0, 0, 0});
    for (std::size_t i = 0; i < digits.size(); ++i) {
      const auto& glyph = kDigits[static_cast<std::size_t>(digits[i] - '0')];
      const int gx = x0 + static_cast<int>(i) * 4 * kDot;
      for (int r = 0; r < 5; ++r) {
        for (int c = 0; c < 3; ++c) {
          // Column 0 tests bit 2 and column 2 tests bit 0, which puts the high bit on the left.
          if ((glyph[static_cast<std::size_t>(r)] >> (2 - c) & 1) != 0) {
            fill(gx + c * kDot, y0 + r * kDot, gx + (c + 1) * kDot, y0 + (r + 1) * kDot,
                 {255, 255, 255});
          }
        }
      }
    }
  }

  // Moves the image out, so this has to be the last call on a canvas.
  platform::Image take() { return std::move(image_); }

 private:
  platform::Image image_;
  float left_;
  float front_;
  float scale_;
};

const char* kindName(Kind kind) {
  switch (kind) {
    case Kind::Track:
      return "track";
    case Kind::Finish:
      return "finish";
    case Kind::Gate:
      return "gate";
    case Kind::Shooter:
      return "loose shooter";
    case Kind::Target:
      return "target";
    case Kind::Obstacle:
      return "obstacle";
    case Kind::Wall:
      return "checkpoint wall";
    case Kind::Pickup:
      return "pickup";
    case Kind::Other:
      return "other";
  }
  return "other";
}

}  // namespace

namespace {

// `number` is shared through the recursion, so the count runs on through a track's children. After
// two pieces, a track with three active children gives them 3, 4 and 5, and the next piece is 6;
// the track object itself gets no number.
void collectPieces(const platform::Object& holder, int& number, std::vector<MapPiece>& pieces) {
  for (const platform::Object* child : holder.children()) {
    if (!child->activeSelf()) {
      continue;
    }
    if (child->getComponent<game::Track>() != nullptr) {
      collectPieces(*child, number, pieces);  // the floor, rails and finish line one by one
      continue;
    }
    MapPiece piece;
    piece.number = ++number;
    piece.name = child->name();
    // With no kind found, a piece without children is taken for track and one with children for
    // other. Track pieces use up a number although the picture does not show it, so the numbers
    // seen there can have gaps.
    if (!kindIn(*child, piece.kind)) {
      piece.kind = child->children().empty() ? Kind::Track : Kind::Other;
    }
    const platform::Vec3 at = child->transform().position();
    piece.x = at.x;
    piece.z = at.z;
    footprintsOf(*child, piece.footprints);
    pieces.push_back(std::move(piece));
  }
}

}  // namespace

std::vector<MapPiece> mapPieces(const platform::Object& level) {
  std::vector<MapPiece> pieces;
  int number = 0;
  collectPieces(level, number, pieces);
  return pieces;
}

platform::Image drawLevelMap(const std::vector<MapPiece>& pieces, int pixelsPerUnit) {
  // These starting bounds keep the origin in the picture and give an empty list a size: 2 by 1
  // units, with the margin 5.5 by 4.5, which is 88 by 72 pixels at 16 to a unit.
  float left = -1.0f;
  float right = 1.0f;
  float back = 0.0f;
  float front = 1.0f;
  for (const MapPiece& piece : pieces) {
    for (const MapPiece::Footprint& f : piece.footprints) {
      left = std::min(left, f.left);
      right = std::max(right, f.right);
      back = std::min(back, f.back);
      front = std::max(front, f.front);
    }
  }
  Canvas canvas(left - kMargin, back - kMargin, right + kMargin, front + kMargin,
                std::max(pixelsPerUnit, 1));
  // The track first, so that everything on it is drawn over it.
  for (const bool track : {true, false}) {
    for (const MapPiece& piece : pieces) {
      const bool isTrack = piece.kind == Kind::Track || piece.kind == Kind::Finish;
      if (isTrack != track) {
        continue;
      }
      for (const MapPiece::Footprint& f : piece.footprints) {
        canvas.box(f, piece.kind == Kind::Gate && f.bad ? kBadGate : colourOf(piece.kind));
      }
    }
  }
  // Each number beside its piece, on the side with room, so that it hides
  // nothing of the piece.
  for (const MapPiece& piece : pieces) {
    if (piece.kind == Kind::Track || piece.kind == Kind::Finish) {
      continue;
    }
    // Starting from the piece's own place gives a piece without colliders a spot for its number.
    float pieceLeft = piece.x;
    float pieceRight = piece.x;
    for (const MapPiece::Footprint& f : piece.footprints) {
      pieceLeft = std::min(pieceLeft, f.left);
      pieceRight = std::max(pieceRight, f.right);
    }
    // Beside it on the right, else on the left, and never out of the picture.
    const int half = Canvas::numberWidth(piece.number) / 2 + 2 * kDot;
    // `half` is half the number's width plus two dots. One of these is for the black outline and
    // the other stays free between the outline and the piece. A one-digit number has 9 / 2 + 6 =
    // 10 pixels.
    int x = canvas.column(pieceRight) + half;
    if (x + half > canvas.width()) {
      x = canvas.column(pieceLeft) - half;
    }
    // At a small scale the picture can be narrower than the number. The inner max then keeps the
    // upper bound from dropping below the lower one, which std::clamp does not allow.
    x = std::clamp(x, half, std::max(half, canvas.width() - half));
    canvas.number(piece.number, x, canvas.row(piece.z));
  }
  return canvas.take();
}

int writeLevelMap(const std::filesystem::path& assetsRoot, int templateNumber,
                  const std::string& pngPath, std::ostream& report) {
  // The game scene first, as the game loads it: its layers serve the template.
  LevelToolScene tool(assetsRoot);
  // The template is loaded through the same resources as the scene, so the scene has to be loaded
  // without errors first.
  platform::Resources& resources = tool.resources();
  if (!tool.loaded().ok()) {
    report << "the game scene does not load:\n" << tool.loaded().text();
    return 1;
  }
  const std::string path = game::GameManager::templatePath(templateNumber);
  const platform::TemplateLoad load = resources.load(path);
  if (!load) {
    report << path << " does not load:\n" << load.report.text();
    return 1;
  }
  // The scene for the laid-out copy. The pieces hold their own names and numbers and no pointers
  // into it.
  platform::Scene scratch(platform::Scene::Mode::Templates);
  const std::vector<MapPiece> pieces = mapPieces(laidOutCopy(*load.object, scratch));
  std::string error;
  // The table is printed only once the picture is written; before that, a failure puts its reason
  // on `report` and returns 1.
  if (!platform::writePng(drawLevelMap(pieces), pngPath, error)) {
    report << "cannot write the map '" << pngPath << "': " << error << "\n";
    return 1;
  }
  report << path << ": " << pieces.size() << " pieces, the run goes up the picture\n";
  for (const MapPiece& piece : pieces) {
    char line[160];
    std::snprintf(line, sizeof line, "%3d  %-14s %-24s x %6.2f  z %7.2f\n", piece.number,
                  kindName(piece.kind), piece.name.c_str(), static_cast<double>(piece.x),
                  static_cast<double>(piece.z));
    report << line;
  }
  return 0;
}

}  // namespace app
