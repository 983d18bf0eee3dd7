/*
 * Fits the floor, the rails and the finish line to the track's length at creation. layOut()
 * derives one back and one front edge from the three lengths and stretches the floor and rails
 * between them, while the finish line is only moved. Placements along z come from these fields and
 * not from the previous placement.
 */
#include "game/flow/Track.h"

#include <cmath>

#include "platform/core/Object.h"

namespace game {

namespace {

/// Lays `piece` along z from `back` to `front` in the track's space.
void stretch(const platform::Ref<platform::Object>& piece, float back, float front) {
  platform::Object* object = piece.get();
  if (object == nullptr) {
    return;
  }
  platform::Transform& place = object->transform();
  platform::Vec3 at = place.localPosition();
  platform::Vec3 size = place.localScale();
  // The piece is centred between the edges and scaled to their distance, which fits a mesh one
  // unit long about its origin. With the default lengths the edges are -10 and 121, giving a
  // centre of 55.5 and a scale of 131.
  at.z = (back + front) * 0.5f;
  size.z = front - back;
  place.setLocalPosition(at);
  place.setLocalScale(size);
}

}  // namespace

void Track::describe(platform::TypeBuilder<Track>& type) {
  type.field("length", &Track::length);
  type.field("behindStart", &Track::behindStart);
  type.field("pastFinish", &Track::pastFinish);
  type.field("floor", &Track::floor).markRequired();
  type.field("railLeft", &Track::railLeft).markRequired();
  type.field("railRight", &Track::railRight).markRequired();
  type.field("finishLine", &Track::finishLine).markRequired();
  type.check([](const Track& track, platform::DataCheck& faults) {
    // The finite test is needed because NaN compares false with 0 and infinity is above it.
    if (!std::isfinite(track.length) || track.length <= 0.0f) {
      faults.fail("length", "is the distance from the start to the finish line: above 0");
    }
    if (!std::isfinite(track.behindStart) || track.behindStart < 0.0f) {
      faults.fail("behindStart", "is how far the floor reaches behind the start: 0 or more");
    }
    if (!std::isfinite(track.pastFinish) || track.pastFinish < 0.0f) {
      faults.fail("pastFinish", "is how far the floor reaches past the finish line: 0 or more");
    }
  });
}

void Track::onCreate() {
  layOut();
}

void Track::layOut() {
  const float back = -behindStart;
  const float front = length + pastFinish;
  stretch(floor, back, front);
  stretch(railLeft, back, front);
  stretch(railRight, back, front);
  if (platform::Object* finish = finishLine.get()) {
    platform::Vec3 at = finish->transform().localPosition();
    at.z = length;
    finish->transform().setLocalPosition(at);
  }
}

}  // namespace game
