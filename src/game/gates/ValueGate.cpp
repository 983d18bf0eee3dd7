/*
 * Turns one contact with a gate into a shift of the squad's letter indices. The first run finds
 * the shared pair, writes the label, picks the colour and starts the slide if the gate moves. A
 * contact must claim the pair before it changes the squad, which keeps the partner gate from
 * acting as well.
 */
#include "game/gates/ValueGate.h"

#include <string>

#include "game/common/LabelText.h"
#include "game/flow/DataManager.h"
#include "game/gates/GateMotion.h"
#include "game/gates/GateParent.h"
#include "game/gates/GateRules.h"
#include "game/shooting/ShootManager.h"
#include "game/squad/PlayerController.h"
#include "platform/core/Object.h"
#include "platform/core/Trace.h"

namespace game {

void ValueGate::describe(platform::TypeBuilder<ValueGate>& type) {
  type.field("_gateType", &ValueGate::_gateType);
  type.field("value", &ValueGate::value);
  type.field("vText", &ValueGate::vText).markRequired();
  type.field("gateMeshes", &ValueGate::gateMeshes).markRequired();
  type.field("transparentMesh", &ValueGate::transparentMesh).markRequired();
  type.field("gateDady", &ValueGate::gateDady).markFromParent();
  type.field("speed", &ValueGate::speed);
  type.field("isMoving", &ValueGate::isMoving);
}

void ValueGate::onFirstRun() {
  // Looked up here at run time, replacing whatever the field held; a gate without a pair ignores
  // every contact.
  gateDady = gates::pairOf(object());
  showText(vText, gates::valueGateText(multiplies(), value));
  if (multiplies()) {
    applyGreenMaterial();
  } else {
    applyRedMaterial();
  }
  if (isMoving) {
    moveGate(gates::drawSlideSeconds());
  }
}

void ValueGate::applyGreenMaterial() {
  gates::paint(gateMeshes, transparentMesh, &DataManager::greenGateMaterial,
               &DataManager::multiplyGreen);
}

void ValueGate::applyRedMaterial() {
  gates::paint(gateMeshes, transparentMesh, &DataManager::redGateMaterial, &DataManager::divideRed);
}

void ValueGate::moveGate(float s) {
  // The slide receives the number itself, so writing the field later does not change a slide
  // already running.
  speed = s;
  gates::startSlide(*this, speed);
}

void ValueGate::onTrigger(platform::Collider& /*other*/) {
  if (!gates::takePair(gateDady.get())) {
    return;
  }
  if (PlayerController* squad = PlayerController::instance.get()) {
    // With value 2 a multiply gate passes +2 and a divide gate -2: two steps of the index stand
    // for a factor of 4.
    squad->amendLetterIndex(gates::valueGateStep(multiplies(), value), false);
  }
  // Must follow the change to the squad, because the trace reads the letters as they stand now.
  traceTaken();
  gates::startPulse(*this);
}

void ValueGate::traceTaken() const {
  // Leaves before the walk over the squad's children, so the list is built only when a trace will
  // take it.
  if (!platform::tracing()) {
    return;
  }
  // The members' letters after the change, in child order: "3,3,1".
  std::string letters;
  if (const PlayerController* squad = PlayerController::instance.get()) {
    for (const platform::Object* child : squad->object().children()) {
      if (const auto* member = child->getComponent<ShootManager>()) {
        letters += letters.empty() ? "" : ",";
        letters += std::to_string(member->letterIndex);
      }
    }
  }
  platform::trace("valueGateTaken", {{"pair", gates::pairName(object())},
                                     {"gate", std::string_view(object().name())},
                                     {"type", multiplies() ? "multiply" : "divide"},
                                     {"value", value},
                                     {"letters", std::string_view(letters)}});
}

}  // namespace game
