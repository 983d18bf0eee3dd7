/*
 * Turns the touch of a squad member into one change of the squad's shooting, and draws the gate to
 * match that change. At the first run the gate finds its pair's holder, sets its labels, picture
 * and colours, and starts sliding if it is a moving one. A contact must then pass three tests in
 * order: a squad exists, the collider belongs to the player object, and the pair can still be
 * taken. Only then is the change applied, traced and announced, and the pulse started. The gate
 * type decides throughout which of the four value fields counts.
 */
#include "game/gates/Gate.h"

#include "game/common/LabelText.h"
#include "game/flow/DataManager.h"
#include "game/gates/GateMotion.h"
#include "game/gates/GateParent.h"
#include "game/gates/GateRules.h"
#include "game/squad/PlayerController.h"
#include "platform/core/Scene.h"
#include "platform/core/Trace.h"
#include "platform/physics/Collider.h"
#include "platform/ui/RectTransform.h"

namespace game {

using platform::Object;

namespace {

/// Where a gate's message sits on the main canvas, in canvas units from its anchors.
constexpr platform::Vec2 kMessagePlace{0.0f, 450.0f};

void show(const platform::Ref<Object>& picture) {
  if (Object* object = picture.get()) {
    object->setActive(true);
  }
}

// The view points into the label's own text, so it must be used before that text changes; a
// missing label gives an empty view.
std::string_view textOf(const platform::Ref<platform::Text>& label) {
  const platform::Text* shown = label.get();
  return shown != nullptr ? std::string_view(shown->text) : std::string_view();
}

// The shooting type leaves the switch for the final return, so a number outside the enum also gets
// a result. changedValue() and value() are built the same way.
std::string_view typeLabel(Gate::gateType type) noexcept {
  switch (type) {
    case Gate::gateType::damage:
      return "damage";
    case Gate::gateType::distance:
      return "distance";
    case Gate::gateType::fireRate:
      return "fireRate";
    case Gate::gateType::shootingType:
      break;
  }
  return "shootingType";
}

/// The squad's value that a gate of `type` changes, named as the trace names it.
platform::TraceField changedValue(Gate::gateType type, const PlayerController& squad) noexcept {
  switch (type) {
    case Gate::gateType::damage:
      return {"damageBonus", squad.damageBonus};
    case Gate::gateType::distance:
      return {"distance", squad.distance};
    case Gate::gateType::fireRate:
      return {"fireRate", squad.fireRate};
    case Gate::gateType::shootingType:
      break;
  }
  return {"fireType", squad.fireType};
}

}  // namespace

void Gate::describe(platform::TypeBuilder<Gate>& type) {
  type.field("_gateType", &Gate::_gateType);
  type.field("fireRateValue", &Gate::fireRateValue);
  type.field("damageValue", &Gate::damageValue);
  type.field("distanceValue", &Gate::distanceValue);
  type.field("shootingTypeValue", &Gate::shootingTypeValue);
  type.field("vText", &Gate::vText).markRequired();
  type.field("titleText", &Gate::titleText).markRequired();
  type.field("speed", &Gate::speed);
  type.field("singleShotImage", &Gate::singleShotImage).markRequired();
  type.field("dualShotImage", &Gate::dualShotImage).markRequired();
  type.field("trippleShotImage", &Gate::trippleShotImage).markRequired();
  type.field("gateMeshes", &Gate::gateMeshes).markRequired();
  type.field("transparentMesh", &Gate::transparentMesh).markRequired();
  type.field("isMoving", &Gate::isMoving);
  type.field("gateDady", &Gate::gateDady).markFromParent();
}

std::int32_t Gate::value() const noexcept {
  switch (_gateType) {
    case gateType::damage:
      return damageValue;
    case gateType::distance:
      return distanceValue;
    case gateType::fireRate:
      return fireRateValue;
    case gateType::shootingType:
      break;
  }
  return shootingTypeValue;
}

// For the three point types 0 looks red just as -5 does, since green starts at 1; shooting types
// follow their own rule.
bool Gate::looksGreen() const noexcept {
  return _gateType == gateType::shootingType ? gates::shootingTypeLooksGreen(shootingTypeValue)
                                             : value() >= 1;
}

void Gate::onFirstRun() {
  gateDady = gates::pairOf(object());
  Init();
  if (isMoving) {
    moveGate(gates::drawSlideSeconds());
  }
}

void Gate::Init() {
  if (_gateType == gateType::shootingType) {
    showText(titleText, std::string(gates::shootingTypeTitle(shootingTypeValue)));
    // Every value except 1 and 2, 0 included, shows the triple shot. Pictures are only switched on
    // here, so the other two must already be inactive.
    show(shootingTypeValue == 1   ? singleShotImage
         : shootingTypeValue == 2 ? dualShotImage
                                  : trippleShotImage);
  } else {
    const std::string_view title = _gateType == gateType::damage     ? "Damage"
                                   : _gateType == gateType::distance ? "Distance"
                                                                     : "Fire Rate";
    showText(titleText, std::string(title));
    showText(vText, gates::signedValueText(value()));
    if (platform::Text* label = vText.get()) {
      label->object().setActive(true);
    }
  }
  if (looksGreen()) {
    applyGreenMaterial();
  } else {
    applyRedMaterial();
  }
}

void Gate::applyGreenMaterial() {
  gates::paint(gateMeshes, transparentMesh, &DataManager::greenGateMaterial,
               &DataManager::transparentGreenMaterial);
}

void Gate::applyRedMaterial() {
  gates::paint(gateMeshes, transparentMesh, &DataManager::redGateMaterial,
               &DataManager::transparentRedMaterial);
}

void Gate::moveGate(float s) {
  speed = s;
  gates::startSlide(*this, speed);
}

void Gate::onTrigger(platform::Collider& other) {
  const PlayerController* squad = PlayerController::instance.get();
  if (squad == nullptr) {
    return;
  }
  const Object& player = squad->object();
  // Counts the player object itself and anything below it in the hierarchy.
  if (&other.object() != &player && !player.isAncestorOf(other.object())) {
    return;  // a loose shooter or anything else on the track
  }
  // Must follow the squad test, because a successful call uses up the pair and a loose shooter
  // would otherwise spend it. It also keeps a second squad member, or a touch of the other gate,
  // from applying another change.
  if (!gates::takePair(gateDady.get())) {
    return;
  }
  // Comes before the trace, which reports the squad's value as it stands after the change.
  applyChange();
  traceTaken();  // before the message, which tells of itself as it is shown
  showMessage();
  gates::startPulse(*this);
}

void Gate::applyChange() const {
  // Needs no null test, as onTrigger() calls this only after finding the squad.
  PlayerController* squad = PlayerController::instance.get();
  switch (_gateType) {
    case gateType::fireRate:
      squad->updateFireRate(fireRateValue);
      break;
    case gateType::distance:
      squad->updateDistance(distanceValue);
      break;
    case gateType::damage:
      squad->updateDamage(damageValue);
      break;
    case gateType::shootingType:
      squad->updateFireType(shootingTypeValue);
      break;
  }
}

void Gate::showMessage() const {
  DataManager* registry = DataManager::instance.get();
  // Without a registry or a message to take, only the announcement is dropped; the change has
  // already been applied.
  Object* shown = registry != nullptr ? registry->takeGateMessage() : nullptr;
  if (shown == nullptr) {
    return;
  }
  Object& message = *shown;  // on the main canvas, made at load
  if (auto* place = message.getComponent<platform::RectTransform>()) {
    place->anchoredPosition = kMessagePlace;
  }
  if (platform::Text* label = message.getComponent<platform::Text>()) {
    const bool shootingType = _gateType == gateType::shootingType;
    // A shooting type is announced by its title alone, the others by value and title, such as
    // "+10" and "Fire Rate". Both are read from the gate's labels, so Init() must have filled them
    // first.
    label->setText(shootingType ? gates::messageText(textOf(titleText))
                                : gates::messageText(textOf(vText), textOf(titleText)));
    // The message's colour rule differs from the look for shooting types:
    // only a type of 2 or more is good news.
    const bool good = shootingType ? shootingTypeValue >= 2 : value() >= 1;
    label->setColor(good ? gates::kMessageGreen : gates::kMessageRed);
  }
  // Activated last because GateMessage::onEnable() traces the text and colour at once and starts
  // the animation, so both must be in place.
  message.setActive(true);
}

void Gate::traceTaken() const {
  // Leaves early so that the pair name and the fields are not gathered when nobody traces.
  if (!platform::tracing()) {
    return;
  }
  platform::trace("gateTaken", {{"pair", gates::pairName(object())},
                                {"gate", std::string_view(object().name())},
                                {"type", typeLabel(_gateType)},
                                {"value", value()},
                                changedValue(_gateType, *PlayerController::instance.get())});
}

}  // namespace game
