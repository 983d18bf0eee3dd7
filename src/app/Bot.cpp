#include "app/Bot.h"

#include <algorithm>
#include <limits>

#include "game/common/Tags.h"
#include "game/gates/Gate.h"
#include "game/gates/GateParent.h"
#include "game/gates/GateRules.h"
#include "game/gates/ValueGate.h"
#include "game/shooting/ShootManager.h"
#include "game/squad/MainPlayerMovement.h"
#include "game/squad/MoveToSwipeDirection.h"
#include "game/squad/PlayerController.h"
#include "game/targets/CheckPoint.h"
#include "platform/core/Scene.h"
#include "platform/physics/Collider.h"

namespace app {

namespace {

using bot::SeenPiece;

/// The finger steers from this height of the screen, low as a thumb is.
constexpr float kFingerHeight = 0.2f;
/// Within this of the screen's edge the finger lifts and lands again.
constexpr float kEdgeMargin = 0.03f;

/// The world x range of an object's collider, or of the first one below it.
bool sideways(const platform::Object& object, float& left, float& right) {
  const platform::Collider* collider = object.getComponent<platform::Collider>();
  if (collider == nullptr) {
    collider = object.getComponentInChildren<platform::Collider>();
  }
  if (collider == nullptr) {
    return false;
  }
  const platform::Collider::Box box = collider->localBox();
  const platform::Mat4& world = collider->object().transform().worldMatrix();
  left = std::numeric_limits<float>::max();
  right = std::numeric_limits<float>::lowest();
  for (int corner = 0; corner < 4; ++corner) {
    const platform::Vec3 sign((corner & 1) != 0 ? 0.5f : -0.5f, 0.0f,
                              (corner & 2) != 0 ? 0.5f : -0.5f);
    const float x = (world * glm::vec4(box.center + sign * box.size, 1.0f)).x;
    left = std::min(left, x);
    right = std::max(right, x);
  }
  return true;
}

bool hasMemberWithLetter(const game::PlayerController& squad, std::int32_t letter) {
  for (const platform::Object* child : squad.object().children()) {
    if (const auto* member = child->getComponent<game::ShootManager>();
        member != nullptr && member->letterIndex == letter) {
      return true;
    }
  }
  return false;
}

/// What kind of piece the object is to the bot, if it is one; false for the
/// rest of the scene (floor, rails, labels, parts of a piece).
bool kindOf(const platform::Object& object, const game::PlayerController& squad, SeenPiece& piece) {
  using Kind = SeenPiece::Kind;
  Kind& kind = piece.kind;
  if (const auto* wall = object.getComponent<game::CheckPoint>()) {
    if (wall->isUsed) {
      return false;  // it has taken its member and lets everyone through
    }
    kind = Kind::Wall;
    piece.number = wall->level;
    return true;
  }
  if (const auto* gate = object.getComponent<game::Gate>()) {
    if (gate->gateDady && gate->gateDady->isUsed) {
      return false;
    }
    const bool green = gate->_gateType == game::Gate::gateType::shootingType
                           ? game::gates::shootingTypeLooksGreen(gate->shootingTypeValue)
                           : gate->value() >= 1;
    kind = green ? Kind::GoodGate : Kind::BadGate;
    return true;
  }
  if (const auto* gate = object.getComponent<game::ValueGate>()) {
    if (gate->gateDady && gate->gateDady->isUsed) {
      return false;
    }
    kind = gate->multiplies() == (gate->value >= 0) ? Kind::GoodGate : Kind::BadGate;
    return true;
  }
  const std::string_view tag = object.tag();
  if (tag == game::tags::kShooter) {
    const auto* loose = object.getComponent<game::ShootManager>();
    kind = loose != nullptr && hasMemberWithLetter(squad, loose->letterIndex)
               ? Kind::MatchingShooter
               : Kind::OtherShooter;
    return true;
  }
  if (tag == game::tags::kMoney) {
    kind = Kind::Money;
  } else if (tag == game::tags::kGem) {
    kind = Kind::Gem;
  } else if (tag == game::tags::kHexagon || tag == game::tags::kEnemy) {
    kind = Kind::Target;
  } else if (tag == game::tags::kObstacle) {
    kind = Kind::Obstacle;
  } else {
    return false;
  }
  return true;
}

/// Every piece ahead of the squad, walking the scene but not the squad itself.
void collect(const platform::Object& object, const game::PlayerController& squad, float front,
             std::vector<SeenPiece>& out) {
  if (!object.activeInHierarchy() || &object == &squad.object()) {
    return;
  }
  SeenPiece piece;
  if (kindOf(object, squad, piece) && sideways(object, piece.left, piece.right)) {
    piece.ahead = object.transform().position().z - front;
    out.push_back(piece);
  }
  for (const platform::Object* child : object.children()) {
    collect(*child, squad, front, out);
  }
}

}  // namespace

void Bot::play(const platform::Scene& current, const platform::Screen& screen,
               const Deliver& deliver) {
  if (&current != seen_) {
    seen_ = &current;
    loadedAt_ = current.clock().time();
    shopped_ = false;
    fingerDown_ = false;  // a new scene starts with a fresh pointer
  }
  if (current.clock().time() - loadedAt_ < 0.5) {
    return;
  }
  if (settings_.steers) {
    steer(current, screen, deliver);
  }
  pressButtons(deliver);
}

void Bot::pressButtons(const Deliver& deliver) {
  AppEvent press;
  press.kind = AppEvent::Kind::Press;
  if (settings_.buysUpgrades && !shopped_) {
    shopped_ = true;
    for (const char* name : {"LetterBuyButton", "DamageBuyButton", "FireRateBuyButton"}) {
      press.button = name;
      deliver(press);
    }
    return;  // the start waits a frame, as a finger would move to it
  }
  for (const char* name : {"ResumeButton", "StartButton", "NextButton", "RetryButton"}) {
    press.button = name;
    if (deliver(press)) {
      return;
    }
  }
}

void Bot::lift(const platform::Screen& screen, const Deliver& deliver) {
  if (!fingerDown_) {
    return;
  }
  AppEvent up;
  up.kind = AppEvent::Kind::PointerUp;
  up.finger = true;
  up.x = fingerX_ * static_cast<float>(screen.width);
  up.y = (1.0f - kFingerHeight) * static_cast<float>(screen.height);
  deliver(up);
  fingerDown_ = false;
}

void Bot::steer(const platform::Scene& current, const platform::Screen& screen,
                const Deliver& deliver) {
  const game::PlayerController* squad = game::PlayerController::instance.get();
  const auto* swipe = squad != nullptr && &squad->scene() == &current
                          ? squad->getComponent<game::MoveToSwipeDirection>()
                          : nullptr;
  const auto* mover = swipe != nullptr ? squad->getComponent<game::MainPlayerMovement>() : nullptr;
  if (mover == nullptr || !swipe->enabled() || mover->verticleSpeed <= 0.0f ||
      squad->object().children().empty()) {
    lift(screen, deliver);  // waiting, stopped or out of members: nothing to steer
    return;
  }
  bot::SquadView view;
  view.x = squad->transform().position().x;
  float front = std::numeric_limits<float>::lowest();
  float left = std::numeric_limits<float>::max();
  float right = std::numeric_limits<float>::lowest();
  for (const platform::Object* child : squad->object().children()) {
    const platform::Vec3 at = child->transform().position();
    front = std::max(front, at.z);
    left = std::min(left, at.x);
    right = std::max(right, at.x);
  }
  view.leftMost = left - view.x;
  view.rightMost = right - view.x;
  view.biggestLetter = squad->getBiggestLetter();

  pieces_.clear();
  for (const platform::Object* root : current.roots()) {
    collect(*root, *squad, front, pieces_);
  }
  const float lane = bot::chooseLane(view, pieces_);

  AppEvent event;
  event.finger = true;
  event.y = (1.0f - kFingerHeight) * static_cast<float>(screen.height);
  if (!fingerDown_) {
    // The trailing point starts where the finger lands: a touch alone never steers.
    fingerX_ = landAt_;
    landAt_ = 0.5f;
    event.kind = AppEvent::Kind::PointerDown;
  } else {
    bot::Steering steering;
    steering.trailingX = swipe->endPoint.x;
    steering.horizontalSpeed = mover->horizontalSpeed;
    steering.deadZone = swipe->swiperStopTolerance;
    const float wanted = bot::fingerX(view.x, lane, steering);
    if (wanted < kEdgeMargin || wanted > 1.0f - kEdgeMargin) {
      // Out of room: lift now and land on the far side in the next frame, so
      // that the next drag has the whole screen.
      lift(screen, deliver);
      landAt_ = wanted < kEdgeMargin ? 1.0f - 2.0f * kEdgeMargin : 2.0f * kEdgeMargin;
      return;
    }
    fingerX_ = wanted;
    event.kind = AppEvent::Kind::PointerMove;
  }
  event.x = fingerX_ * static_cast<float>(screen.width);
  deliver(event);
  fingerDown_ = true;
}

}  // namespace app
