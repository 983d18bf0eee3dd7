#pragma once

#include <functional>

#include "app/App.h"

namespace platform {
class Scene;
}

namespace app {

/// The autoplay bot (`sim --autoplay`): a patient player. Half a second after
/// each scene load it takes whatever button moves the game on (resume, start,
/// next, retry) and lets the squad run straight. It presses through the app's
/// event door, as a script does.
class Bot {
 public:
  using Deliver = std::function<bool(const AppEvent& event)>;

  /// Plays one frame of `current`, whose clock is at the frame about to run.
  void play(const platform::Scene& current, const Deliver& deliver);

 private:
  const platform::Scene* seen_ = nullptr;  ///< the scene the bot last saw load
  double loadedAt_ = 0.0;
};

}  // namespace app
