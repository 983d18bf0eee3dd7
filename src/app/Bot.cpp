#include "app/Bot.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string_view>

#include "game/common/Tags.h"
#include "game/gates/Gate.h"
#include "game/gates/GateParent.h"
#include "game/gates/GateRules.h"
#include "game/gates/ValueGate.h"
#include "game/shooting/Bullet.h"
#include "game/shooting/ObjectPooler.h"
#include "game/shooting/ShootManager.h"
#include "game/squad/MainPlayerMovement.h"
#include "game/squad/MoveToSwipeDirection.h"
#include "game/squad/PlayerController.h"
#include "game/targets/CheckPoint.h"
#include "game/targets/Enemy.h"
#include "game/targets/HexBlock.h"
#include "platform/core/Scene.h"
#include "platform/physics/Collider.h"

namespace app {

namespace {

using bot::SeenPiece;

/// The finger steers from this height of the screen, low as a thumb is.
constexpr float kFingerHeight = 0.2f;
/// Half a member's width when it has no collider to measure.
constexpr float kMemberHalfWidth = 0.42f;
/// Within this of the screen's edge the finger lifts and lands again.
constexpr float kEdgeMargin = 0.03f;

/// Where an object's collider, or the first one below it, stands in the world.
struct Extent {
  float left = 0.0f;
  float right = 0.0f;
  float near = 0.0f;  ///< world z of its face toward the squad
  float far = 0.0f;
  float top = 0.0f;
};

bool extentOf(const platform::Object& object, Extent& extent) {
  const platform::Collider* collider = object.getComponent<platform::Collider>();
  if (collider == nullptr) {
    collider = object.getComponentInChildren<platform::Collider>();
  }
  if (collider == nullptr) {
    return false;
  }
  const platform::Collider::Box box = collider->localBox();
  const platform::Mat4& world = collider->object().transform().worldMatrix();
  extent.left = extent.near = extent.top = std::numeric_limits<float>::max();
  extent.right = extent.far = extent.top = std::numeric_limits<float>::lowest();
  for (int corner = 0; corner < 8; ++corner) {
    const platform::Vec3 sign((corner & 1) != 0 ? 0.5f : -0.5f, (corner & 4) != 0 ? 0.5f : -0.5f,
                              (corner & 2) != 0 ? 0.5f : -0.5f);
    const glm::vec4 at = world * glm::vec4(box.center + sign * box.size, 1.0f);
    extent.left = std::min(extent.left, at.x);
    extent.right = std::max(extent.right, at.x);
    extent.near = std::min(extent.near, at.z);
    extent.far = std::max(extent.far, at.z);
    extent.top = std::max(extent.top, at.y);
  }
  return true;
}

/// The world x range of an object's collider, or of the first one below it.
bool sideways(const platform::Object& object, float& left, float& right) {
  Extent extent;
  if (!extentOf(object, extent)) {
    return false;
  }
  left = extent.left;
  right = extent.right;
  return true;
}

/// What stands no higher than this over the track a squad in the air passes over.
constexpr float kLowTop = 0.5f;

/// The value left on a target, or 0 when it has none to wear down.
std::int32_t valueOf(const platform::Object& object) {
  if (const auto* block = object.getComponent<game::HexBlock>()) {
    return block->value;
  }
  if (const auto* enemy = object.getComponent<game::Enemy>()) {
    return enemy->isDead ? 0 : enemy->value;
  }
  return 0;
}

/// What kind of piece the object is to the bot, if it is one; false for the
/// rest of the scene (floor, rails, labels, parts of a piece).
bool kindOf(const platform::Object& object, SeenPiece& piece) {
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
    kind = Kind::Shooter;
    piece.number = loose != nullptr ? loose->letterIndex : -1;
    return true;
  }
  if (tag == game::tags::kMoney) {
    kind = Kind::Money;
  } else if (tag == game::tags::kGem) {
    kind = Kind::Gem;
  } else if (tag == game::tags::kHexagon || tag == game::tags::kEnemy) {
    kind = Kind::Target;
    piece.number = valueOf(object);
    const auto* enemy = object.getComponent<game::Enemy>();
    piece.sweeps = enemy != nullptr && enemy->isBat;
  } else if (tag == game::tags::kObstacle) {
    kind = Kind::Obstacle;
  } else if (tag == game::tags::kRamp) {
    kind = Kind::Ramp;
  } else {
    return false;
  }
  return true;
}

/// How fast the pool's bullets fly, in world units per second.
float bulletSpeed() {
  if (const game::ObjectPooler* pool = game::ObjectPooler::SharedInstance.get()) {
    for (const game::ObjectPoolItem& item : pool->itemsToPool) {
      const platform::Object* shape = item.objectToPool.get();
      if (const auto* bullet = shape != nullptr ? shape->getComponent<game::Bullet>() : nullptr) {
        return bullet->speed;
      }
    }
  }
  return 0.0f;
}

}  // namespace

/// Every piece ahead of the squad, walking the scene but not the squad itself.
void Bot::collect(const platform::Object& object, const platform::Object& squad, float front,
                  float forwardSpeed) {
  if (!object.activeInHierarchy() || &object == &squad) {
    return;
  }
  SeenPiece piece;
  piece.ahead = object.transform().position().z - front;
  Extent extent;
  if (kindOf(object, piece) && extentOf(object, extent)) {
    piece.left = extent.left;
    piece.right = extent.right;
    piece.length = extent.far - extent.near;
    piece.low = extent.top <= kLowTop && !piece.sweeps;
    if (piece.sweeps && retry_ > 0) {
      sweepOf(*object.getComponent<game::Enemy>(), piece, forwardSpeed);
    }
    // In the air, the squad passes over what lies low before it lands.
    const bool under = jumpedAt_ > std::numeric_limits<float>::lowest() && piece.low &&
                       extent.near >= jumpedAt_ + bot::kJumpClearFrom * forwardSpeed &&
                       extent.far + squadDepth_ <= jumpedAt_ + bot::kJumpClearTo * forwardSpeed;
    if (!(under && retry_ > 0)) {
      pieces_.push_back(piece);
    }
  }
  for (const platform::Object* child : object.children()) {
    collect(*child, squad, front, forwardSpeed);
  }
}

void Bot::sweepOf(const game::Enemy& bat, SeenPiece& piece, float forwardSpeed) {
  const platform::Object* carrier = bat.movingTransform.get();
  if (carrier == nullptr || carrier->parent() == nullptr) {
    return;  // it stays where it is
  }
  const float x = carrier->transform().localPosition().x;
  const std::uint64_t id = bat.creationNumber();
  auto watched = std::find_if(bats_.begin(), bats_.end(),
                              [id](const WatchedBat& seen) { return seen.id == id; });
  if (watched == bats_.end()) {
    bats_.push_back({id, x, std::fabs(x), 0});
    watched = bats_.end() - 1;
  }
  constexpr float kStill = 1e-4f;
  watched->heading = x > watched->lastX + kStill ? 1 : (x < watched->lastX - kStill ? -1 : 0);
  watched->lastX = x;
  watched->reach = std::max(watched->reach, std::fabs(x));

  const float centre = carrier->parent()->transform().position().x;
  bot::BatSweep sweep;
  sweep.centre = centre;
  sweep.reach = watched->reach;
  sweep.halfWidth = 0.5f * (piece.right - piece.left);
  sweep.sweepSeconds = bat.speed;
  sweep.x = centre + x;
  sweep.heading = watched->heading;
  float from = 0.0f;
  float to = 0.0f;
  bot::besideBat(piece.ahead, forwardSpeed, from, to);
  bot::batBand(sweep, from, to, piece.left, piece.right);
  piece.foreseen = true;
  piece.sweep = sweep;
}

void Bot::play(const platform::Scene& current, std::uint64_t load, const platform::Screen& screen,
               const Deliver& deliver) {
  if (load != seenLoad_) {
    seenLoad_ = load;
    bats_.clear();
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
      // The same level again after a loss: try it otherwise.
      const std::string_view pressed = name;
      retry_ = pressed == "RetryButton" ? retry_ + 1 : (pressed == "NextButton" ? 0 : retry_);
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
  view.biggestLetter = squad->getBiggestLetter();
  view.forwardSpeed = mover->verticleSpeed;
  view.bulletSpeed = bulletSpeed();
  view.range = view.bulletSpeed * squad->distance;  // the bullets fly `distance` seconds
  view.bonusRun = squad->finishLineCrossed;
  view.retry = retry_;
  float front = std::numeric_limits<float>::lowest();
  float back = std::numeric_limits<float>::max();
  members_.clear();
  for (const platform::Object* child : squad->object().children()) {
    // Every child runs with the squad, also a newcomer on its way to the lead.
    front = std::max(front, child->transform().position().z);
    back = std::min(back, child->transform().position().z);
    const auto* shooter = child->getComponent<game::ShootManager>();
    bot::SeenMember member;
    const float centre = child->transform().position().x - view.x;
    float left = 0.0f;
    float right = 0.0f;
    const float half = sideways(*child, left, right) ? 0.5f * (right - left) : kMemberHalfWidth;
    member.left = centre - half;
    member.right = centre + half;
    member.letter = shooter != nullptr ? shooter->letterIndex : -1;
    if (shooter == nullptr) {
      members_.push_back(member);
      continue;
    }
    const auto bullets =
        static_cast<float>(std::max<std::size_t>(shooter->activePlayerTurrets.size(), 1));
    // A rate of zero or less, which enough bought upgrades reach, fires a volley every frame.
    const float interval = std::max(shooter->fireRate, current.clock().deltaTime());
    if (shooter->canShoot && interval > 0.0f) {
      member.volleyDamage = bullets * static_cast<float>(shooter->damage);
      member.volleyInterval = interval;
      member.nextVolley = static_cast<float>(std::max(
          shooter->lastFireTime + static_cast<double>(interval) - current.clock().time(), 0.0));
    }
    members_.push_back(member);
  }
  view.members = members_;
  view.depth = squadDepth_ = std::max(front - back, 0.0f);
  // Where the front was when the squad left the ground (a ramp threw it up).
  if (!squad->isJumping) {
    jumpedAt_ = std::numeric_limits<float>::lowest();
  } else if (jumpedAt_ == std::numeric_limits<float>::lowest()) {
    jumpedAt_ = front;
  }

  pieces_.clear();
  for (const platform::Object* root : current.roots()) {
    collect(*root, squad->object(), front, view.forwardSpeed);
  }
  const float lane =
      bot::chooseLane(view, pieces_, view.bonusRun ? bot::kBonusLanes : bot::kTrackLanes);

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
    steering.onLane = view.bonusRun ? bot::kOnBonusLane : bot::kOnTrackLane;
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
