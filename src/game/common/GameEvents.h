#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

namespace platform {
class Object;
}

namespace game {

/// Something that happened in the game, for traces and tools: the run started,
/// a member fired a volley, the level was done or failed. The game itself never
/// listens; with no sink set, telling costs a test and nothing else.
struct GameEvent {
  /// What happened, in lower camel case: "runStarted", "volley", "levelFailed", "levelDone".
  std::string_view name;
  /// The object it happened to (the shooter of a volley, the level controller); may be null.
  const platform::Object* object = nullptr;
  /// A number that goes with it: the bullets of a volley, the level number.
  std::int64_t value = 0;
};

using GameEventSink = std::function<void(const GameEvent&)>;

/// Where events go from now on; an empty sink drops them.
void setGameEventSink(GameEventSink sink);
/// Hands `event` to the sink, if one is set.
void tellGameEvent(const GameEvent& event);

}  // namespace game
