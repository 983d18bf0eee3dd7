/*
 * Turns the argument list into Options or one error message. parseCommandLine settles the command
 * from the first word, then walks the options once, left to right, testing each against that
 * command, and last checks the rules that tie options together. The small parsers above it report
 * failure by returning false, and the caller words the message. Paths are only stored as text
 * here; nothing is opened or written.
 */
#include "app/CommandLine.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace app {

namespace {

/// check-levels --replay: up to the replay whose level numbers near 1000.
constexpr long long kMostReplays = 36;

/// An argument as messages quote it: a very long one is cut.
std::string shortened(const std::string& text) {
  constexpr std::size_t kLongest = 80;
  // The cut is by bytes: 81 of them become the first 80 and three dots.
  return text.size() <= kLongest ? text : text.substr(0, kLongest) + "...";
}

// The whole text must be one decimal number: "5x" fails because end stops at the x. As strtoll
// allows, leading white space and a plus sign pass. On failure out is left alone.
bool parseInt64(const std::string& text, long long& out) {
  if (text.empty()) {
    return false;
  }
  // strtoll sets errno on overflow but never clears it, so an error left by an earlier call would
  // otherwise reject a good number.
  errno = 0;
  char* end = nullptr;
  const long long value = std::strtoll(text.c_str(), &end, 10);
  if (errno != 0 || end != text.c_str() + text.size()) {
    return false;
  }
  out = value;
  return true;
}

bool parseDouble(const std::string& text, double& out) {
  if (text.empty()) {
    return false;
  }
  errno = 0;
  char* end = nullptr;
  const double value = std::strtod(text.c_str(), &end);
  // strtod reads "inf" and "nan" without an error, so they need a test of their own; a NaN would
  // also slip through range checks written with < and >.
  if (errno != 0 || end != text.c_str() + text.size() || !std::isfinite(value)) {
    return false;
  }
  out = value;
  return true;
}

// Splits at the first x: "540x960" gives 540 and 960, while "540x960x2" fails because "960x2" is
// no number. Each side may be 64 to 16384, tested before the narrowing to int. Width and height
// are written only when both are good, so a failure never leaves half a size.
bool parseWindow(const std::string& text, int& width, int& height) {
  const auto x = text.find('x');
  long long w = 0;
  long long h = 0;
  if (x == std::string::npos || !parseInt64(text.substr(0, x), w) ||
      !parseInt64(text.substr(x + 1), h) || w < 64 || h < 64 || w > 16384 || h > 16384) {
    return false;
  }
  width = static_cast<int>(w);
  height = static_cast<int>(h);
  return true;
}

/// Keys the game itself writes are words of letters, digits and underscores;
/// anything else in the store could only be a typing slip.
bool isStoreKey(const std::string& key) {
  if (key.empty() || key.size() > kLongestStoreKey) {
    return false;
  }
  // Comparing character ranges directly keeps the locale out of it; accented letters and other
  // bytes beyond ASCII are refused.
  for (const char c : key) {
    const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    if (!letter && !(c >= '0' && c <= '9') && c != '_') {
      return false;
    }
  }
  return true;
}

}  // namespace

// The list must not include the program's name, as its first entry is compared with the command
// words. Parsing stops at the first error, and options read before it stay filled in, so callers
// must look at ok() before using them.
ParsedCommandLine parseCommandLine(const std::vector<std::string>& arguments) {
  ParsedCommandLine parsed;
  Options& o = parsed.options;
  std::size_t i = 0;
  // A command word counts only in first place; anywhere else the loop treats it as an unknown
  // option. Without one the command stays Play.
  if (i < arguments.size()) {
    if (arguments[i] == "sim") {
      o.command = Options::Command::Sim;
      ++i;
    } else if (arguments[i] == "level-map") {
      // Two words after it: the template number and the picture.
      long long number = -1;
      // The size is tested first, so reading the second and third words is within bounds.
      if (arguments.size() != 3 || !parseInt64(arguments[1], number) || number < 0 ||
          number > 1000 || arguments[2].empty()) {
        parsed.error =
            "write 'squadrun level-map N FILE.png' with a template number (see "
            "squadrun --help)";
        return parsed;
      }
      o.command = Options::Command::LevelMap;
      o.mapTemplate = static_cast<int>(number);
      o.mapPath = arguments[2];
      return parsed;
    } else if (arguments[i] == "check-levels") {
      o.command = Options::Command::CheckLevels;
      ++i;
    }
  }
  const bool sim = o.command == Options::Command::Sim;
  // Holds parsed by reference and returns a copy, so a call both records the message and supplies
  // the result to return.
  auto fail = [&](std::string message) {
    parsed.error = std::move(message) + " (see squadrun --help)";
    return parsed;
  };

  for (; i < arguments.size(); ++i) {
    const std::string& arg = arguments[i];
    // Help and version win at once: whatever follows is not read, and the checks after the loop
    // are skipped. An error earlier on the line still comes first.
    if (arg == "--help" || arg == "-h") {
      o.command = Options::Command::Help;
      return parsed;
    }
    if (arg == "--version") {
      o.command = Options::Command::Version;
      return parsed;
    }
    // An option with a value has to be listed here as well as in the chain below, or it is refused
    // as unknown. --template and --replay are absent because they read their values themselves.
    const bool takesValue = arg == "--data-dir" || arg == "--assets" || arg == "--window" ||
                            arg == "--set" || arg == "--seconds" || arg == "--dt" ||
                            arg == "--seed" || arg == "--script" || arg == "--scene" ||
                            arg == "--dump" || arg == "--trace" || arg == "--screenshot" ||
                            arg == "--frames";
    if (arg == "--play") {
      if (o.command != Options::Command::CheckLevels) {
        return fail("'--play' is an option of 'squadrun check-levels'");
      }
      o.playLevels = true;
      continue;
    }
    if (arg == "--template") {
      long long number = -1;
      if (o.command != Options::Command::CheckLevels) {
        return fail("'--template' is an option of 'squadrun check-levels --play'");
      }
      // The bounds test comes first so that the last word on the line is never read past. The
      // extra ++i below steps over the value, and the loop's own step moves on to the next option.
      if (i + 1 >= arguments.size() || !parseInt64(arguments[i + 1], number) || number < 0 ||
          number > 27) {
        return fail("'--template' needs a template number from 0 to 27");
      }
      o.playTemplate = static_cast<int>(number);
      ++i;
      continue;
    }
    if (arg == "--replay") {
      long long number = -1;
      if (o.command != Options::Command::CheckLevels) {
        return fail("'--replay' is an option of 'squadrun check-levels --play'");
      }
      // At the top of the range, the help text's level + 27 K puts template 27 at 27 + 27 * 36 =
      // 999.
      if (i + 1 >= arguments.size() || !parseInt64(arguments[i + 1], number) || number < 0 ||
          number > kMostReplays) {
        return fail("'--replay' needs a replay number from 0 to " + std::to_string(kMostReplays));
      }
      o.playReplay = static_cast<int>(number);
      ++i;
      continue;
    }
    // Past this point the argument is a known name, which lets the next test define the sim
    // options by exclusion: a new option belongs to sim alone unless it is excepted there.
    if (!takesValue && arg != "--autoplay" && arg != "--autoplay-buys" && arg != "--sound") {
      return fail("unknown option '" + arg + "'");
    }
    // --window also sets the size of the screen a headless run lays out and screenshots.
    const bool simOnly =
        arg != "--data-dir" && arg != "--window" && arg != "--frames" && arg != "--assets";
    if (arg == "--frames" && o.command != Options::Command::Play) {
      return fail("'--frames' is an option of playing in a window");
    }
    if (simOnly && !sim) {
      return fail("'" + arg + "' is an option of 'squadrun sim'");
    }
    // Playing and sim both take this option, so simOnly does not cover it and check-levels has to
    // refuse it separately; the same goes for --data-dir.
    if (arg == "--window" && o.command == Options::Command::CheckLevels) {
      return fail("'--window' is not an option of 'squadrun check-levels'");
    }
    if (arg == "--data-dir" && o.command == Options::Command::CheckLevels) {
      return fail("'--data-dir' is not an option of 'squadrun check-levels'");
    }
    if (arg == "--autoplay") {
      o.autoplay = true;
      continue;
    }
    if (arg == "--autoplay-buys") {
      o.autoplayBuys = true;
      continue;
    }
    if (arg == "--sound") {
      o.sound = true;
      continue;
    }
    // The switches have all moved on by now, so what is left needs a value. The next word is taken
    // whatever it looks like, which is how "--dump -" works; "--dump --seed" would likewise name a
    // file "--seed".
    if (i + 1 >= arguments.size()) {
      return fail("'" + arg + "' needs a value");
    }
    const std::string& value = arguments[++i];
    if (arg == "--data-dir") {
      // An empty folder in Options means the default place, so an empty value is refused rather
      // than taken as that.
      if (value.empty()) {
        return fail("'--data-dir' needs a folder");
      }
      o.dataDir = value;
    } else if (arg == "--assets") {
      if (value.empty()) {
        return fail("'--assets' needs a folder");
      }
      o.assetsDir = value;
    } else if (arg == "--window") {
      if (!parseWindow(value, o.windowWidth, o.windowHeight)) {
        return fail("'--window " + value + "' is not WIDTHxHEIGHT, such as 540x960");
      }
    } else if (arg == "--frames") {
      long long frames = 0;
      // Zero is refused because in framesToShow it means play on without end.
      if (!parseInt64(value, frames) || frames < 1) {
        return fail("'--frames " + value + "' is not a whole number of 1 or more");
      }
      o.framesToShow = static_cast<std::uint64_t>(frames);
    } else if (arg == "--set") {
      const auto eq = value.find('=');
      long long number = 0;
      // For "level=5" the key is "level" and the number 5; "a=b=3" fails, since "b=3" is no
      // number. The limits are tested on the wide value, so 2147483648 is refused instead of
      // wrapping in the cast below.
      if (eq == std::string::npos || eq == 0 || !parseInt64(value.substr(eq + 1), number) ||
          number < std::numeric_limits<std::int32_t>::min() ||
          number > std::numeric_limits<std::int32_t>::max()) {
        return fail("'--set " + shortened(value) + "' is not KEY=INTEGER, such as level=5");
      }
      if (!isStoreKey(value.substr(0, eq))) {
        return fail("'--set " + shortened(value) + "' names a key the game cannot have: keys are " +
                    std::to_string(kLongestStoreKey) +
                    " letters, digits or underscores at most, such as level or Money");
      }
      // Pairs keep the order they were given in, and a key given twice is stored twice.
      o.sets.emplace_back(value.substr(0, eq), static_cast<std::int32_t>(number));
    } else if (arg == "--seconds") {
      // The range tests read o.seconds just after parseDouble has written it, so they must stay to
      // its right. Both 0 and 86400, one day, are accepted.
      if (!parseDouble(value, o.seconds) || o.seconds < 0.0 || o.seconds > 86400.0) {
        return fail("'--seconds " + value + "' is not a number of seconds from 0 to 86400");
      }
    } else if (arg == "--dt") {
      // Beyond these a run either takes days of frames or skips over the game.
      if (!parseDouble(value, o.frameSeconds) || o.frameSeconds < kShortestSimFrame ||
          o.frameSeconds > kLongestSimFrame) {
        return fail("'--dt " + shortened(value) +
                    "' is not a frame time from 0.001 to 0.1 seconds");
      }
    } else if (arg == "--seed") {
      long long seed = 0;
      // Reading through a signed number limits seeds to 9223372036854775807, the lower half of
      // what o.seed can hold.
      if (!parseInt64(value, seed) || seed < 0) {
        return fail("'--seed " + value + "' is not a whole number of 0 or more");
      }
      o.seed = static_cast<std::uint64_t>(seed);
    } else if (arg == "--script") {
      o.scriptPath = value;
    } else if (arg == "--scene") {
      o.scenePath = value;
    } else if (arg == "--dump") {
      o.dumpPath = value;
    } else if (arg == "--trace") {
      o.tracePath = value;
    } else if (arg == "--screenshot") {
      o.screenshotPath = value;
    }
  }
  // These rules wait until the loop is done because the options may come in any order:
  // --autoplay-buys may stand before --autoplay.
  if (o.autoplay && !o.scriptPath.empty()) {
    return fail("'--script' and '--autoplay' both drive the input: choose one");
  }
  // Zero is also the default, so "--replay 0" without --play passes; playTemplate starts at -1
  // instead, so that template 0 counts as given.
  if (o.playReplay > 0 && !o.playLevels) {
    return fail("'--replay' chooses the level number that '--play' plays at: give both");
  }
  if (o.playTemplate >= 0 && !o.playLevels) {
    return fail("'--template' chooses the level that '--play' plays: give both");
  }
  if (o.autoplayBuys && !o.autoplay) {
    return fail("'--autoplay-buys' tells the bot of '--autoplay' to shop: give both");
  }
  // --sound is refused outside sim, so for playing in a window this is where sound gets switched
  // on.
  if (o.command == Options::Command::Play) {
    o.sound = true;
  }
  return parsed;
}

// The raw string is returned exactly as laid out, line breaks included, and ends at the first
// closing bracket followed by a double quote, so the text must not contain that pair. Its numbers
// are typed by hand: 540x960, 10 and 1/60 repeat the defaults in Options, and 0.001 to 0.1 the
// limits of --dt, so a change there needs one here.
std::string helpText() {
  return R"(Squad Run: steer a squad of number-carrying shooters through each level.

usage:
  squadrun [--data-dir DIR] [--window WxH]            play in a window
           [--frames N]
  squadrun sim [--data-dir DIR] [--set KEY=VALUE]...  run headless
               [--window WxH]
               [--seconds S] [--dt SECONDS] [--seed N]
               [--script FILE | --autoplay [--autoplay-buys]]
               [--scene FILE] [--dump FILE|-] [--trace FILE]
               [--screenshot FILE.png] [--sound]
  squadrun check-levels [--play [--template N]        validate every level;
                         [--replay K]]                --play: and play each
                                                      (or only template N),
                                                      --replay: at its level
                                                      + 27 K
  squadrun level-map N FILE.png                       draw Levels/LevelN from above
  squadrun --help | --version
  (every command also takes --assets DIR)

options:
  --data-dir DIR     where progress is saved (default $XDG_DATA_HOME/squadrun)
  --assets DIR       the game's assets (default $SQUADRUN_ASSETS, else "assets"
                     beside the program, else ../share/squadrun/assets there)
  --window WxH       window size in pixels (default 540x960); for sim, the
                     screen size it lays out and screenshots
  --frames N         quit once N frames are shown, saying so (to time the start)
  --set KEY=VALUE    write a saved-progress key before the level loads
  --seconds S        game time to run (default 10)
  --dt SECONDS       fixed frame time, 0.001 to 0.1 (default 1/60)
  --seed N           fix the random source so that a run repeats exactly
  --script FILE      feed input from a script (times in seconds of game time)
  --autoplay         let the bot play
  --autoplay-buys    the bot also buys upgrades in the shop before each run,
                     as a player spending what they have would
  --scene FILE       run this scene file instead of the game
  --dump FILE|-      write the end state as JSON ('-' for standard output)
  --trace FILE       write one JSON line per game event
  --screenshot FILE  write the last frame as PNG
  --sound            play the sound through the sound device, at the pace of
                     the wall clock (headless runs are silent otherwise)

controls: drag a finger (or the mouse) sideways to steer; tap the buttons.
)";
}

}  // namespace app
