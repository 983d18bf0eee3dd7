/*
 * Feeds argument lists to parseCommandLine and checks either the options that come back or the
 * error. The lists leave out the program name, so a command word, if there is one, comes first.
 * The accepting tests pin down where values land and what the defaults are, and the last test goes
 * through refusals by a fragment of their message.
 */
#include <gtest/gtest.h>

#include "app/CommandLine.h"

using app::Options;
using app::parseCommandLine;

namespace {

TEST(CommandLine, ReadsEveryOptionOfTheSimCommand) {
  // Gives --set twice to show that the option accumulates and keeps its order instead of the last
  // one winning.
  const auto parsed =
      parseCommandLine({"sim",      "--data-dir",   "/tmp/d", "--set",   "level=28", "--set",
                        "Money=-5", "--seconds",    "2.5",    "--dt",    "0.02",     "--seed",
                        "7",        "--script",     "s.txt",  "--dump",  "-",        "--trace",
                        "t.jsonl",  "--screenshot", "o.png",  "--scene", "x.json"});
  // Stops the test on a failed parse, since the options below would then mean nothing.
  ASSERT_TRUE(parsed.ok()) << parsed.error;
  const Options& o = parsed.options;
  EXPECT_EQ(o.command, Options::Command::Sim);
  EXPECT_EQ(o.dataDir, "/tmp/d");
  // Must be an ASSERT, because the next lines index both entries.
  ASSERT_EQ(o.sets.size(), 2u);
  EXPECT_EQ(o.sets[0], (std::pair<std::string, std::int32_t>{"level", 28}));
  EXPECT_EQ(o.sets[1].second, -5);
  EXPECT_DOUBLE_EQ(o.seconds, 2.5);
  EXPECT_DOUBLE_EQ(o.frameSeconds, 0.02);
  EXPECT_EQ(o.seed, 7u);
  EXPECT_EQ(o.scriptPath, "s.txt");
  // A lone dash is taken as the option's value, not as the start of another option.
  EXPECT_EQ(o.dumpPath, "-");
  EXPECT_EQ(o.tracePath, "t.jsonl");
  EXPECT_EQ(o.screenshotPath, "o.png");
  EXPECT_EQ(o.scenePath, "x.json");
  EXPECT_FALSE(o.sound) << "a headless run is silent unless asked";
  EXPECT_TRUE(parseCommandLine({"sim", "--sound"}).options.sound);
}

// Without a command word the arguments belong to playing, so an empty list is a valid command
// line.
TEST(CommandLine, PlayAndOtherCommands) {
  auto play = parseCommandLine({"--window", "1080x1920", "--data-dir", "d", "--frames", "1"});
  ASSERT_TRUE(play.ok()) << play.error;
  EXPECT_EQ(play.options.command, Options::Command::Play);
  EXPECT_EQ(play.options.windowWidth, 1080);
  EXPECT_EQ(play.options.windowHeight, 1920);
  EXPECT_EQ(play.options.framesToShow, 1u);
  // Zero means no limit. It can only come from the default, since the table of refusals has
  // --frames 0 turned down.
  EXPECT_EQ(parseCommandLine({}).options.framesToShow, 0u) << "play goes on until it is closed";
  EXPECT_TRUE(play.options.sound) << "the window game plays its sound";
  EXPECT_FALSE(parseCommandLine({"--sound"}).ok()) << "--sound is the sim's";
  EXPECT_EQ(parseCommandLine({}).options.command, Options::Command::Play);
  EXPECT_EQ(parseCommandLine({"--version"}).options.command, Options::Command::Version);
  // Asking for help wins over the command word before it.
  EXPECT_EQ(parseCommandLine({"sim", "--help"}).options.command, Options::Command::Help);
  EXPECT_EQ(parseCommandLine({"check-levels"}).options.command, Options::Command::CheckLevels);
  EXPECT_TRUE(parseCommandLine({"sim", "--autoplay"}).options.autoplay);
  EXPECT_FALSE(parseCommandLine({"sim", "--autoplay"}).options.autoplayBuys)
      << "the bot keeps its money unless told";
  EXPECT_TRUE(parseCommandLine({"sim", "--autoplay", "--autoplay-buys"}).options.autoplayBuys);
  // The sim takes a window size too, while check-levels refuses one.
  EXPECT_EQ(parseCommandLine({"sim", "--window", "360x780"}).options.windowHeight, 780);
}

TEST(CommandLine, LevelToolsTakeTheirWords) {
  const auto play = parseCommandLine({"check-levels", "--play"});
  ASSERT_TRUE(play.ok()) << play.error;
  EXPECT_TRUE(play.options.playLevels);
  EXPECT_FALSE(parseCommandLine({"check-levels"}).options.playLevels);
  // The default of -1 lies outside the accepted 0 to 27, so it cannot be confused with a template
  // somebody asked for.
  EXPECT_EQ(play.options.playTemplate, -1) << "every template unless told";
  EXPECT_EQ(parseCommandLine({"check-levels", "--play", "--template", "7"}).options.playTemplate,
            7);
  // Here the default is itself a valid choice, so leaving --replay out equals giving 0.
  EXPECT_EQ(play.options.playReplay, 0) << "the first play unless told";
  EXPECT_EQ(parseCommandLine({"check-levels", "--play", "--replay", "2"}).options.playReplay, 2);
  // level-map takes plain words in a fixed order, the template number and then the output file.
  const auto map = parseCommandLine({"level-map", "4", "out/l4.png"});
  ASSERT_TRUE(map.ok()) << map.error;
  EXPECT_EQ(map.options.command, Options::Command::LevelMap);
  EXPECT_EQ(map.options.mapTemplate, 4);
  EXPECT_EQ(map.options.mapPath, "out/l4.png");
}

TEST(CommandLine, RefusesWhatItCannotReadWithAMessageNamingIt) {
  struct Case {
    std::vector<std::string> args;
    // A fragment that must appear in the error, so the rest of the wording may change freely.
    const char* mentions;
  };
  // Several rows sit on an edge. 99999999999 does not fit the 32-bit value of a setting, whose
  // largest is 2147483647. A nan compares false with any number, so a plain "less than zero" check
  // would let it through. A --dt of 1e-9 is positive yet below 0.001, and 28 and 37 are one past
  // the last template and replay. In "Lev\xFFl" the escape ends at the l because that is no hex
  // digit; a letter from a to f there would become part of the escape.
  const Case cases[] = {
      {{"--bogus"}, "unknown option '--bogus'"},
      {{"sim", "--set", "level"}, "KEY=INTEGER"},
      {{"sim", "--set", "=3"}, "KEY=INTEGER"},
      {{"sim", "--set", "level=abc"}, "KEY=INTEGER"},
      {{"sim", "--set", "level=99999999999"}, "KEY=INTEGER"},
      {{"sim", "--seconds", "-1"}, "--seconds"},
      {{"sim", "--seconds", "nan"}, "--seconds"},
      {{"sim", "--dt", "0"}, "--dt"},
      {{"sim", "--dt", "1e-9"}, "from 0.001 to 0.1 seconds"},
      {{"sim", "--dt", "1e-19"}, "from 0.001 to 0.1 seconds"},
      {{"sim", "--dt", "0.5"}, "from 0.001 to 0.1 seconds"},
      {{"sim", "--set", "Lev\xFFl=3"}, "key the game cannot have"},
      {{"sim", "--set", "my key=3"}, "key the game cannot have"},
      {{"sim", "--set", "level-2=3"}, "key the game cannot have"},
      {{"sim", "--set", std::string(65, 'k') + "=1"}, "key the game cannot have"},
      {{"sim", "--seed", "-3"}, "--seed"},
      {{"sim", "--seed"}, "needs a value"},
      {{"--seconds", "3"}, "option of 'squadrun sim'"},
      {{"--window", "big"}, "WIDTHxHEIGHT"},
      {{"check-levels", "--window", "540x960"}, "--window"},
      {{"check-levels", "--data-dir", "d"}, "--data-dir"},
      {{"sim", "--script", "a", "--autoplay"}, "choose one"},
      {{"sim", "--autoplay-buys"}, "give both"},
      {{"--autoplay-buys"}, "option of 'squadrun sim'"},
      {{"--frames", "0"}, "--frames"},
      {{"--frames", "many"}, "--frames"},
      {{"sim", "--frames", "1"}, "option of playing"},
      {{"sim", "--play"}, "option of 'squadrun check-levels'"},
      {{"check-levels", "--template", "3"}, "give both"},
      {{"check-levels", "--play", "--template", "28"}, "from 0 to 27"},
      {{"check-levels", "--play", "--template"}, "from 0 to 27"},
      {{"check-levels", "--replay", "1"}, "give both"},
      {{"check-levels", "--play", "--replay", "37"}, "from 0 to 36"},
      {{"sim", "--replay", "1"}, "option of 'squadrun check-levels --play'"},
      {{"sim", "--template", "3"}, "option of 'squadrun check-levels --play'"},
      {{"level-map", "4"}, "level-map N FILE.png"},
      {{"level-map", "four", "map.png"}, "level-map N FILE.png"},
      {{"level-map", "-1", "map.png"}, "level-map N FILE.png"},
  };
  for (const Case& c : cases) {
    const auto parsed = parseCommandLine(c.args);
    // The expected fragment is printed because the error would be empty if the parse wrongly
    // succeeded.
    EXPECT_FALSE(parsed.ok()) << c.mentions;
    EXPECT_NE(parsed.error.find(c.mentions), std::string::npos) << parsed.error;
  }
}

}  // namespace
