/*
 * Collects raw pointer reports between frames and turns them into one steady state per frame.
 * Reports change only the pending fields; latchFrame copies those to the fields that readers see,
 * then resets the press and release marks.
 */
#include "platform/input/Pointer.h"

namespace platform {

void Pointer::press(Source source, std::int64_t id, Vec2 position) noexcept {
  if (down_) {
    return;
  }
  down_ = true;
  pressedSinceLatch_ = true;
  source_ = source;
  id_ = id;
  latest_ = position;
}

void Pointer::move(Source source, std::int64_t id, Vec2 position) noexcept {
  if (owns(source, id)) {
    latest_ = position;
  } else if (!down_ && source == Source::Mouse) {
    latest_ = position;  // a hovering mouse still has a position
  }
}

void Pointer::release(Source source, std::int64_t id, Vec2 position) noexcept {
  if (!owns(source, id)) {
    return;
  }
  down_ = false;
  releasedSinceLatch_ = true;
  latest_ = position;
}

void Pointer::cancel() noexcept {
  if (down_) {
    down_ = false;
    releasedSinceLatch_ = true;
  }
}

void Pointer::latchFrame() noexcept {
  wentDown_ = pressedSinceLatch_;
  wentUp_ = releasedSinceLatch_;
  // A tap pressed and released between two latches leaves down_ false, but still reads as held for
  // this one frame.
  held_ = down_ || pressedSinceLatch_;
  position_ = latest_;
  pressedSinceLatch_ = false;
  releasedSinceLatch_ = false;
}

}  // namespace platform
