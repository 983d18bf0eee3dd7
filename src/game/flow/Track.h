#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace game {

/// The ground of a level: the floor, the two rails and the finish line, laid
/// out for a track of `length` units from the squad's start (z = 0) to the
/// finish line. A level template holds one as an instance of `Track/Track`
/// and sets only its length; the pieces of the level stand on it.
///
/// The layout is done at creation, when the level template is copied into the
/// scene, so the finish line stands in its place before the run starts and
/// the bonus rows are laid behind it.
class Track final : public platform::Behaviour {
  SR_COMPONENT(Track, platform::Behaviour)

 public:
  /// Units from the squad's start to the finish line (scene data, above 0).
  float length = 120.0f;
  /// How far the floor and the rails reach behind the start and past the
  /// finish line (scene data).
  float behindStart = 10.0f;
  float pastFinish = 1.0f;
  /// The pieces laid out (scene data, required): along z, each keeps its x, y
  /// and its width and height.
  platform::Ref<platform::Object> floor;
  platform::Ref<platform::Object> railLeft;
  platform::Ref<platform::Object> railRight;
  platform::Ref<platform::Object> finishLine;

  static void describe(platform::TypeBuilder<Track>& type);

  /// Stretches the floor and rails and moves the finish line to `length`.
  /// Laying out twice gives the same placements.
  void layOut();

 protected:
  void onCreate() override;
};

}  // namespace game
