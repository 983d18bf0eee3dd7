/*
 * Gives the physics tests a scene, a frame loop and small behaviours that move objects or record
 * contacts. A test builds boxes, adds bodies and listeners, calls run and then looks up exact
 * lines in the log with count. Listeners made by listen share one log, so it keeps the order of
 * contacts across objects.
 */
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/core/Core.h"
#include "platform/physics/Physics.h"
#include "platform/time/FrameLoop.h"

namespace physics_test {

using namespace platform;

/// Writes every contact it hears of as "self:kind:other" and keeps the last collision.
class ContactLog : public Behaviour {
  SR_COMPONENT(ContactLog, Behaviour)

 public:
  // Not owned; while it is null nothing is written, but last and the callbacks still work.
  std::vector<std::string>* log = nullptr;
  std::function<void(ContactLog&, const Collision&)> onHit;
  std::function<void(ContactLog&, Collider&)> onEnter;

  // Holds its own list of contact points, so they can be read after the callback has returned. The
  // pointers own nothing.
  struct Seen {
    Object* other = nullptr;
    Collider* thisCollider = nullptr;
    Collider* otherCollider = nullptr;
    Rigidbody* otherBody = nullptr;
    std::vector<ContactPoint> contacts;
  };
  Seen last;

  void onCollision(const Collision& collision) override {
    write("collision", collision.other->name());
    last = {collision.other,
            collision.thisCollider,
            collision.otherCollider,
            collision.otherBody,
            {collision.contacts.begin(), collision.contacts.end()}};
    // Called after the entry and last are stored, so a callback that destroys this component's
    // body or switches a collider off still leaves the hit on record.
    if (onHit) {
      onHit(*this, collision);
    }
  }
  void onTrigger(Collider& other) override {
    write("trigger", other.object().name());
    if (onEnter) {
      onEnter(*this, other);
    }
  }

 private:
  void write(const char* kind, const std::string& other) {
    if (log != nullptr) {
      log->push_back(object().name() + ":" + kind + ":" + other);
    }
  }
};

/// Sets a velocity before every physics step, as the player's mover does.
class SteadyVelocity : public Behaviour {
  SR_COMPONENT(SteadyVelocity, Behaviour)

 public:
  Vec3 velocity{0.0f};
  // One entry per physics step: the vertical speed found before it is overwritten.
  std::vector<float> verticalBeforeSet;

 protected:
  void onPhysicsStep() override {
    // The object needs a Rigidbody, as the pointer is used directly.
    auto* body = getComponent<Rigidbody>();
    verticalBeforeSet.push_back(body->velocity().y);
    body->setVelocity(velocity);
  }
};

/// Moves its object by its transform every frame, as bullets and sliding gates move.
class FrameMover : public Behaviour {
  SR_COMPONENT(FrameMover, Behaviour)

 public:
  Vec3 speed{0.0f};

 protected:
  void onFrame() override {
    // Scaled by the frame's time, so distance follows seconds and not frames: speed 10 over 45
    // frames of 1/60 s gives 7.5 units.
    transform().setLocalPosition(transform().localPosition() + speed * deltaTime());
  }
};

/// A scene with a frame loop and helpers to build boxes.
class PhysicsScene : public testing::Test {
 protected:
  static constexpr double kStep = 0.02;  ///< one frame holds exactly one physics step

  Object& box(const std::string& name, const Vec3& position, const Vec3& size = Vec3(1.0f),
              bool trigger = false, Object* parent = nullptr) {
    Object& object = scene.createObject(name, parent);
    object.transform().setLocalPosition(position);
    auto& collider = object.addComponent<BoxCollider>();
    collider.setSize(size);
    collider.setTrigger(trigger);
    return object;
  }
  // Sets both flags on every call, so the component's own defaults play no part.
  Rigidbody& body(Object& object, bool kinematic = false, bool gravity = false) {
    auto& rigidbody = object.addComponent<Rigidbody>();
    rigidbody.setKinematic(kinematic);
    rigidbody.setUseGravity(gravity);
    return rigidbody;
  }
  // Each call adds another listener, so an object given two writes two lines per contact while
  // both are enabled.
  ContactLog& listen(Object& object) {
    auto& listener = object.addComponent<ContactLog>();
    listener.log = &log;
    return listener;
  }
  void run(int frames, double frameSeconds = kStep) {
    for (int i = 0; i < frames; ++i) {
      loop.runFrame(scene, frameSeconds);
    }
  }
  [[nodiscard]] std::size_t count(const std::string& entry) const {
    std::size_t n = 0;
    for (const auto& line : log) {
      n += line == entry ? 1u : 0u;
    }
    return n;
  }

  // Members are destroyed in reverse order, so being declared first keeps the listeners' pointers
  // valid while the scene is torn down.
  std::vector<std::string> log;  // outlives the scene
  Scene scene;
  FrameLoop loop;
};

}  // namespace physics_test
