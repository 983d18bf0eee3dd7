/*
 * Checks where trace() events go: to the single sink, to the added listeners, or nowhere while
 * neither is set. Sink and listeners are shared by the whole program, so each test takes out what
 * it put in, which also keeps events from reaching a Recorder that no longer exists.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Trace.h"

using namespace platform;

namespace {

// Turns each event into one line of text, such as "merge index=2". The strings are copied out of
// the views it is handed, so the lines can be checked after the call is over.
struct Recorder : TraceSink {
  std::vector<std::string> lines;
  void event(std::string_view name, std::span<const TraceField> fields) override {
    std::string line(name);
    for (const TraceField& f : fields) {
      line += " " + std::string(f.key) + "=";
      switch (f.kind) {
        case TraceField::Kind::Int:
          line += std::to_string(f.i);
          break;
        case TraceField::Kind::Float:
          line += std::to_string(f.f);
          break;
        case TraceField::Kind::Text:
          line += std::string(f.s);
          break;
        case TraceField::Kind::Bool:
          line += f.b ? "true" : "false";
          break;
      }
    }
    lines.push_back(line);
  }
};

TEST(Trace, EventsReachTheSinkOnlyWhileOneIsSet) {
  trace("ignored");
  Recorder recorder;
  setTraceSink(&recorder);
  EXPECT_TRUE(tracing());
  trace("volley", {{"member", "Member0"}, {"bullets", 3}, {"merge", false}});
  setTraceSink(nullptr);
  trace("ignored too");
  EXPECT_EQ(recorder.lines,
            (std::vector<std::string>{"volley member=Member0 bullets=3 merge=false"}));
}

TEST(Trace, ListenersHearEveryEventBesideTheSinkUntilRemoved) {
  Recorder sink;
  Recorder first;
  Recorder second;
  ASSERT_TRUE(addTraceListener(&first));
  EXPECT_TRUE(tracing()) << "a listener alone hears the game";
  setTraceSink(&sink);
  ASSERT_TRUE(addTraceListener(&second));
  ASSERT_TRUE(addTraceListener(&first)) << "added twice, heard once";
  trace("merge", {{"index", 2}});
  // One removal is enough although it was added twice.
  removeTraceListener(&first);
  trace("jump");
  removeTraceListener(&second);
  setTraceSink(nullptr);
  trace("unheard");
  EXPECT_EQ(sink.lines, (std::vector<std::string>{"merge index=2", "jump"}));
  EXPECT_EQ(first.lines, (std::vector<std::string>{"merge index=2"}));
  EXPECT_EQ(second.lines, (std::vector<std::string>{"merge index=2", "jump"}));
  EXPECT_FALSE(tracing()) << "nothing hears any more";
}

}  // namespace
