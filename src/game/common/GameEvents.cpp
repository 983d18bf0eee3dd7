/*
 * Keeps one process-wide sink and calls it directly for each event told.
 */
#include "game/common/GameEvents.h"

namespace game {

namespace {

GameEventSink& sink() {
  // Built on first use, so it is ready even during static initialisation.
  static GameEventSink current;
  return current;
}

}  // namespace

void setGameEventSink(GameEventSink newSink) {
  sink() = std::move(newSink);
}

void tellGameEvent(const GameEvent& event) {
  if (const GameEventSink& current = sink()) {
    current(event);
  }
}

}  // namespace game
