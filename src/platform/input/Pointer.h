#pragma once

#include <cstdint>

#include "platform/core/Math.h"

namespace platform {

/// The primary pointer: the first finger on a touch screen, or the left mouse
/// button on a desktop. Hosts report raw presses, moves and releases as they
/// come; the frame loop latches them once per frame (phase 1), so that every
/// behaviour of a frame sees the same state.
///
/// Positions are screen pixels with the origin at the bottom left, as the
/// viewport conversion expects.
class Pointer {
 public:
  /// Which device a report comes from. The first device to press owns the
  /// pointer until it releases: a second finger, or the mouse while a finger
  /// is down, is ignored.
  enum class Source : std::uint8_t { Mouse, Finger };

  void press(Source source, std::int64_t id, Vec2 position) noexcept;
  void move(Source source, std::int64_t id, Vec2 position) noexcept;
  void release(Source source, std::int64_t id, Vec2 position) noexcept;
  /// Drops the pointer, as when the app goes to the background mid-drag.
  void cancel() noexcept;

  /// Takes the reports since the last latch as this frame's state.
  void latchFrame() noexcept;

  /// The pointer went down since the previous frame.
  [[nodiscard]] bool wentDown() const noexcept { return wentDown_; }
  /// The pointer is down in this frame; also true in the frame it went down,
  /// even when it was released again before the frame began.
  [[nodiscard]] bool held() const noexcept { return held_; }
  /// The pointer was released since the previous frame.
  [[nodiscard]] bool wentUp() const noexcept { return wentUp_; }
  [[nodiscard]] Vec2 position() const noexcept { return position_; }

 private:
  bool owns(Source source, std::int64_t id) const noexcept {
    return down_ && source == source_ && id == id_;
  }

  // Reports since the last latch.
  bool down_ = false;
  bool pressedSinceLatch_ = false;
  bool releasedSinceLatch_ = false;
  Source source_ = Source::Mouse;
  std::int64_t id_ = 0;
  Vec2 latest_{0.0f};

  // The latched state of this frame.
  bool wentDown_ = false;
  bool held_ = false;
  bool wentUp_ = false;
  Vec2 position_{0.0f};
};

}  // namespace platform
