#pragma once

#include <filesystem>
#include <iosfwd>
#include <string>
#include <vector>

#include "platform/render/Image.h"

namespace platform {
class Object;
}

namespace app {

/// What a level designer sees of one piece of a level template on its map.
struct MapPiece {
  enum class Kind { Track, Finish, Gate, Shooter, Target, Obstacle, Wall, Pickup, Other };
  struct Footprint {
    float left, right, back, front;  ///< world x and z of one collider's box from above
    bool bad = false;                ///< on a gate that looks red: it hurts the squad
  };
  int number = 0;  ///< its place among the template's pieces, from 1
  std::string name;
  Kind kind = Kind::Other;
  float x = 0.0f;  ///< where it stands, world x and z
  float z = 0.0f;
  std::vector<Footprint> footprints;
};

/// Every direct child of the template's root, numbered in file order, with
/// the boxes of its colliders (and those of its descendants) from above and
/// a kind told from their tags and behaviours. Inactive objects are left out.
[[nodiscard]] std::vector<MapPiece> mapPieces(const platform::Object& level);

/// The level from above: the run goes up the picture, `pixelsPerUnit` to a
/// world unit, each piece's boxes in its kind's colour (a gate in the game's
/// teal when it helps, its orange when it hurts) and its number beside it in
/// outlined digits, inside the picture. Track and finish pieces carry no number.
[[nodiscard]] platform::Image drawLevelMap(const std::vector<MapPiece>& pieces,
                                           int pixelsPerUnit = 16);

/// `squadrun level-map N FILE.png`: loads Levels/LevelN as the game does,
/// writes its map and lists the numbered pieces on `report`. 0 on success.
int writeLevelMap(const std::filesystem::path& assetsRoot, int templateNumber,
                  const std::string& pngPath, std::ostream& report);

}  // namespace app
