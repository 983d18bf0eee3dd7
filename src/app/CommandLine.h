#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace app {

/// The range of `--dt`, in seconds of game time per frame.
inline constexpr double kShortestSimFrame = 0.001;
inline constexpr double kLongestSimFrame = 0.1;
/// The longest key `--set` takes.
inline constexpr std::size_t kLongestStoreKey = 64;

/// What the player or a tool asked for on the command line. Tests and tools
/// rely on these options: add to them, never change what is there.
struct Options {
  enum class Command { Play, Sim, CheckLevels, LevelMap, Help, Version };

  Command command = Command::Play;
  std::string dataDir;    ///< empty: $XDG_DATA_HOME/squadrun
  std::string assetsDir;  ///< empty: SQUADRUN_ASSETS, or found beside the program
  int windowWidth = 540;
  int windowHeight = 960;

  // play only
  std::uint64_t framesToShow = 0;  ///< quit once this many frames are shown; 0: play on

  /// Plays through the sound device: always in a window, with --sound in
  /// sim (which then keeps pace with the wall clock, as a sound card does).
  /// Otherwise the game's sound goes to a device that plays nothing.
  bool sound = false;
  /// Synthesises the sounds in the frames after the first instead of before
  /// it (the browser, where the first frame must come quickly and the sound
  /// stays silent until the first touch).
  bool soundAfterFirstFrame = false;

  // level-map only
  int mapTemplate = 0;  ///< the template number to draw
  std::string mapPath;  ///< the PNG to write

  // check-levels only
  bool playLevels = false;  ///< --play: the bot plays every level after the check
  int playTemplate = -1;    ///< check-levels --play --template N: only template N
  int playReplay = 0;       ///< check-levels --play --replay K: at the K-th replay's level

  // sim only
  std::vector<std::pair<std::string, std::int32_t>> sets;  ///< store keys written before the load
  double seconds = 10.0;                                   ///< game time to run
  double frameSeconds = 1.0 / 60.0;                        ///< fixed frame time
  std::optional<std::uint64_t> seed;
  std::string scriptPath;
  bool autoplay = false;
  bool autoplaySteers = true;  ///< false: the bot lets the squad run straight
  bool autoplayBuys = false;   ///< the bot buys upgrades before each start
  std::string scenePath;       ///< a scene file to run instead of the game scene
  std::string dumpPath;        ///< "-" is standard output
  std::string tracePath;
  std::string screenshotPath;
};

struct ParsedCommandLine {
  Options options;
  std::string error;  ///< empty when the command line was understood

  [[nodiscard]] bool ok() const noexcept { return error.empty(); }
};

[[nodiscard]] ParsedCommandLine parseCommandLine(const std::vector<std::string>& arguments);
[[nodiscard]] std::string helpText();

}  // namespace app
