/*
 * Checks the two halves of scripted input: parseInputScript turns text into timed events or one
 * error, and ScriptPlayer hands those events out as the clock reaches them. The player turns
 * viewport coordinates into host pixels and passes each event to a callback, whose false answer to
 * a press becomes an error naming the script line. Times in a script may repeat but not go back,
 * and events with equal times keep their written order.
 */
#include <gtest/gtest.h>

#include "app/InputScript.h"

using app::AppEvent;
using app::parseInputScript;
using app::ScriptEvent;
using app::ScriptPlayer;

namespace {

TEST(InputScript, ReadsEventsCommentsAndBlankLines) {
  const auto parsed = parseInputScript(
      "# a drag to the right\n"
      "0.5  press StartButton   # start\n"
      "\n"
      "1.0  down 0.50 0.20\n"
      "1.2  move 0.70 0.20\n"
      "2.0  up\n");
  ASSERT_TRUE(parsed.ok()) << parsed.error;
  ASSERT_EQ(parsed.events.size(), 4u);
  EXPECT_EQ(parsed.events[0].kind, ScriptEvent::Kind::Press);
  EXPECT_EQ(parsed.events[0].button, "StartButton");
  EXPECT_EQ(parsed.events[0].line, 2);
  EXPECT_EQ(parsed.events[2].kind, ScriptEvent::Kind::Move);
  EXPECT_FLOAT_EQ(parsed.events[2].x, 0.7f);
  EXPECT_DOUBLE_EQ(parsed.events[3].time, 2.0);
}

TEST(InputScript, ABadLineStopsWithItsNumberAndTheReason) {
  struct Case {
    const char* text;
    const char* error;
  };
  // Ten bytes of text before the run of B's put this line over the limit. Both strings are named
  // locals because the cases keep bare pointers into them.
  const std::string longLine = "0.5 press " + std::string(app::kMaxScriptLineBytes, 'B') + "\n";
  const std::string longSecondLine = "0.1 up\n" + longLine;
  const Case cases[] = {
      {longLine.c_str(), "1: the line is longer than 1024 bytes"},
      {longSecondLine.c_str(), "2: the line is longer than 1024 bytes"},
      {"1.0 down 0.5\n", "1: write 'down X Y'"},
      {"0.1 up\nsoon up\n", "2: 'soon' is not a time"},
      {"1.0 up\n0.5 up\n", "2: the time 0.5 comes before"},
      {"1.0 jump\n", "1: unknown event 'jump'"},
      {"1.0 move 1.5 0.2\n", "1: viewport coordinates run from 0 to 1"},
      {"1.0\n", "1: a time needs an event"},
      {"1.0 press\n", "1: write 'press NAME'"},
      {"-1 up\n", "1: '-1' is not a time"},
  };
  for (const Case& c : cases) {
    const auto parsed = parseInputScript(c.text);
    EXPECT_FALSE(parsed.ok()) << c.text;
    // rfind from position 0 tests for a prefix, so the wording after it is free.
    EXPECT_EQ(parsed.error.rfind(c.error, 0), 0u) << parsed.error.substr(0, 200);
    EXPECT_LT(parsed.error.size(), 200u) << "the line is not echoed whole";
    // Good lines before the bad one are dropped as well: "0.1 up" followed by "soon up" leaves no
    // events.
    EXPECT_TRUE(parsed.events.empty());
  }
}

TEST(InputScript, AByteOrderMarkAtTheStartIsPassedOver) {
  // The mark is a literal of its own because a hex escape takes in every hex digit that follows;
  // joined up, the 0 of "0.5" would become part of the last escape.
  const auto parsed = parseInputScript(
      "\xEF\xBB\xBF"
      "0.5 press StartButton\n1.0 up\n");
  ASSERT_TRUE(parsed.ok()) << parsed.error;
  ASSERT_EQ(parsed.events.size(), 2u);
  EXPECT_EQ(parsed.events[0].button, "StartButton");
  EXPECT_FALSE(parseInputScript("0.5 up\n\xEF\xBB\xBF"
                                "1.0 up\n")
                   .ok())
      << "only at the start of the file";
}

TEST(ScriptPlayer, DeliversEventsInTheFramesWhoseTimeTheyName) {
  const auto parsed = parseInputScript("0.05 down 0.5 0.25\n0.1 move 1 0.25\n0.1 up\n");
  ASSERT_TRUE(parsed.ok());
  ScriptPlayer player(parsed.events);
  const platform::Screen screen{200, 400, platform::Vec4(0.0f)};
  struct Delivered {
    int frame;
    AppEvent::Kind kind;
    float x;
    float y;
  };
  std::vector<Delivered> delivered;
  for (int frame = 1; frame <= 8; ++frame) {
    const double time = frame / 60.0;
    // deliverDue takes the time reached so far, not the length of a frame, and returns an empty
    // string when nothing went wrong.
    EXPECT_TRUE(player
                    .deliverDue(time, screen,
                                [&](const AppEvent& e) {
                                  EXPECT_TRUE(e.finger) << "a script plays a finger";
                                  delivered.push_back({frame, e.kind, e.x, e.y});
                                  return true;
                                })
                    .empty());
  }
  // As a host reports them: pixels from the top left of the 200 x 400 screen.
  ASSERT_EQ(delivered.size(), 3u);
  EXPECT_EQ(delivered[0].frame, 3) << "0.05 s is reached in the third frame of 1/60 s";
  EXPECT_EQ(delivered[0].kind, AppEvent::Kind::PointerDown);
  // Worked out: x is 0.5 * 200 = 100, and y is turned over, 400 - 0.25 * 400 = 300.
  EXPECT_EQ(delivered[0].x, 100.0f);
  EXPECT_EQ(delivered[0].y, 300.0f) << "a quarter up from the bottom";
  EXPECT_EQ(delivered[1].frame, 6);
  EXPECT_EQ(delivered[1].kind, AppEvent::Kind::PointerMove);
  EXPECT_EQ(delivered[1].x, 200.0f);
  EXPECT_EQ(delivered[2].frame, 6);
  EXPECT_EQ(delivered[2].kind, AppEvent::Kind::PointerUp) << "the move came first";
  // An "up" line has no coordinates, so the player reuses those of the last move: 1 * 200 = 200.
  EXPECT_EQ(delivered[2].x, 200.0f) << "released where the finger was";
  EXPECT_EQ(delivered[2].y, 300.0f);
  EXPECT_TRUE(player.finished());
}

TEST(ScriptPlayer, PressingAMissingButtonIsAnError) {
  ScriptPlayer player(parseInputScript("0 press Nowhere\n").events);
  std::vector<std::string> pressed;
  const std::string error = player.deliverDue(0.0, platform::Screen{}, [&](const AppEvent& e) {
    EXPECT_EQ(e.kind, AppEvent::Kind::Press);
    pressed.emplace_back(e.button);
    // Refusing the press is what makes deliverDue return the error below.
    return false;
  });
  EXPECT_EQ(error, "line 1: there is no button named 'Nowhere' to press");
  EXPECT_EQ(pressed, (std::vector<std::string>{"Nowhere"}));
}

}  // namespace
