#pragma once

#include <cstdint>
#include <functional>
#include <limits>
#include <vector>

#include "app/App.h"
#include "app/BotRules.h"
#include "platform/input/Screen.h"

namespace platform {
class Object;
class Scene;
}  // namespace platform

namespace game {
class Enemy;
}

namespace app {

/// The autoplay bot (`sim --autoplay`): a patient player. Half a second after
/// each scene load it takes whatever button moves the game on (resume, start,
/// next, retry); with `buysUpgrades` it first presses the shop's buy buttons,
/// as a player spending what they have would.
///
/// While the squad runs it steers as a finger does: it reads the track ahead
/// from the scene (gates, loose shooters, money, gems, targets with the value
/// left on them, obstacles, walls, the bonus rows) and the squad member by
/// member (where each runs, its letter, what its volleys deal), picks a lane
/// by the rules of BotRules.h and drags the pointer so that the squad heads
/// there; when the finger reaches the screen's edge it lifts and lands again
/// on the other side. On the track it weighs the squad as one body; past the
/// finish line it threads members through the gaps of the bonus rows that its
/// bullets cannot clear, keeping the lead. Shooting is the squad's own and
/// never stops, so what the bot cannot go round it shoots. Everything it does
/// enters through the app's event door, as a script's input does.
///
/// A lost level loads again with the same seed, so the same play would lose
/// again: on a retry the bot plays otherwise, as a player who lost would. It
/// watches each bat's sweep and steers by where the bat will be as the squad
/// passes it, would rather keep clear of a bat than count on shooting it
/// down where its bullets will meet the sweep, lines a loose shooter up with
/// the member of its letter (all the more when a wall ahead asks for a
/// letter the squad lacks, even behind a red gate), runs up a ramp to fly
/// over the low pieces behind it, keeps off the blocks it cannot wear down
/// in time, comes as near the rails as its members can, and plans a turn:
/// one lane now and another once past a piece, reckoning what it meets on
/// the way across, so that it steps out of a narrows to let a bat sweep by
/// and comes back for the next one, or takes a gate and then dodges what
/// stands behind it. It leans a little toward some lanes by a draw of its
/// own per try, which changes its choice wherever lanes are nearly alike;
/// on every second retry it decides by the nearer track alone.
class Bot {
 public:
  using Deliver = std::function<bool(const AppEvent& event)>;

  struct Settings {
    bool steers = true;         ///< false: a player who lets the squad run straight
    bool buysUpgrades = false;  ///< press the shop's buy buttons before each start
  };

  Bot() = default;
  explicit Bot(Settings settings) : settings_(settings) {}

  /// Plays one frame of `current`, whose clock is at the frame about to run,
  /// on a screen of the given size. `load` counts the scene loads (the scene
  /// manager's), so that the bot sees each one.
  void play(const platform::Scene& current, std::uint64_t load, const platform::Screen& screen,
            const Deliver& deliver);

 private:
  void pressButtons(const Deliver& deliver);
  void steer(const platform::Scene& current, const platform::Screen& screen,
             const Deliver& deliver);
  void lift(const platform::Screen& screen, const Deliver& deliver);
  void collect(const platform::Object& object, const platform::Object& squad, float front,
               float forwardSpeed);
  /// Where a bat will sweep while the squad passes it, from how it has moved.
  void sweepOf(const game::Enemy& bat, bot::SeenPiece& piece, float forwardSpeed);

  /// A bat the bot keeps an eye on: how it went in the last frame.
  struct WatchedBat {
    std::uint64_t id = 0;  ///< its creation number
    float lastX = 0.0f;    ///< its carrier's local x
    float reach = 0.0f;    ///< the farthest from its centre it was seen
    int heading = 0;
  };

  Settings settings_;
  std::uint64_t seenLoad_ = 0;  ///< the scene load the bot last saw begin; 0: none
  double loadedAt_ = 0.0;
  bool shopped_ = false;  ///< the buy buttons were pressed in this scene
  bool fingerDown_ = false;
  float fingerX_ = 0.5f;  ///< viewport x of the finger while it is down
  float landAt_ = 0.5f;   ///< viewport x where the finger lands next
  // Kept between frames so that reading the scene allocates once.
  std::vector<bot::SeenPiece> pieces_;
  std::vector<bot::SeenMember> members_;
  std::vector<WatchedBat> bats_;
  std::uint32_t retry_ = 0;  ///< losses in a row of the level being played
  /// World z of the squad's front when a ramp threw it up; lowest: on the ground.
  float jumpedAt_ = std::numeric_limits<float>::lowest();
  float squadDepth_ = 0.0f;
};

}  // namespace app
