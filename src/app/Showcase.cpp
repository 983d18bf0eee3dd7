#include "app/Showcase.h"

#include <string>

#include "platform/core/Core.h"
#include "platform/fx/MeshFracture.h"
#include "platform/render/RenderComponents.h"
#include "platform/ui/Text.h"

namespace app {

using namespace platform;

namespace {

/// Flies its object forward and back to the start, like a bullet from the pool.
class ShowcaseBullet final : public Behaviour {
  SR_COMPONENT(ShowcaseBullet, Behaviour)

 public:
  float speed = 14.0f;
  float range = 16.0f;
  Vec3 start{0.0f};

  static void describe(TypeBuilder<ShowcaseBullet>& type) {
    type.field("speed", &ShowcaseBullet::speed);
    type.field("range", &ShowcaseBullet::range);
    type.field("start", &ShowcaseBullet::start);
  }

 protected:
  void onFrame() override {
    Transform& t = transform();
    Vec3 p = t.position() + kForward * (speed * deltaTime());
    if (p.z - start.z > range) {
      p = start;
      if (auto* trail = getComponent<TrailRenderer>()) {
        trail->clear();  // a fresh shot, as the pool's bullets do
      }
    }
    t.setPosition(p);
  }
};

/// Turns its target back on every `period` seconds once it has switched itself off.
class ShowcaseRepeat final : public Behaviour {
  SR_COMPONENT(ShowcaseRepeat, Behaviour)

 public:
  Ref<Object> target;
  float period = 1.4f;

  static void describe(TypeBuilder<ShowcaseRepeat>& type) {
    type.field("target", &ShowcaseRepeat::target);
    type.field("period", &ShowcaseRepeat::period);
  }

 protected:
  void onFrame() override {
    waited_ += deltaTime();
    if (waited_ >= period && target && !target->activeSelf()) {
      waited_ = 0.0f;
      target->setActive(true);
    }
  }

 private:
  float waited_ = 0.0f;
};

/// Puts a copy of a block on the track, then breaks it, again and again.
class ShowcaseBreaker final : public Behaviour {
  SR_COMPONENT(ShowcaseBreaker, Behaviour)

 public:
  Ref<Object> block;  ///< kept inactive; copies of it are broken
  float standSeconds = 1.2f;
  float gapSeconds = 0.8f;

  static void describe(TypeBuilder<ShowcaseBreaker>& type) {
    type.field("block", &ShowcaseBreaker::block);
    type.field("standSeconds", &ShowcaseBreaker::standSeconds);
    type.field("gapSeconds", &ShowcaseBreaker::gapSeconds);
  }

 protected:
  void onFrame() override {
    waited_ += deltaTime();
    if (!standing_ && waited_ >= gapSeconds && block) {
      Object& copy = scene().instantiate(*block);
      copy.setActive(true);
      standing_ = copy;
      waited_ = 0.0f;
    } else if (standing_ && waited_ >= standSeconds) {
      if (auto* fracture = standing_->getComponent<MeshFracture>()) {
        fracture->fracture();
      }
      standing_ = nullptr;
      waited_ = 0.0f;
    }
  }

 private:
  Ref<Object> standing_;
  float waited_ = 0.0f;
};

/// Turns its object about the world's up axis.
class ShowcaseSpin final : public Behaviour {
  SR_COMPONENT(ShowcaseSpin, Behaviour)

 public:
  float degreesPerSecond = 40.0f;

  static void describe(TypeBuilder<ShowcaseSpin>& type) {
    type.field("degreesPerSecond", &ShowcaseSpin::degreesPerSecond);
  }

 protected:
  void onFrame() override {
    const Quat turn = glm::angleAxis(glm::radians(degreesPerSecond * deltaTime()), kUp);
    transform().setRotation(glm::normalize(turn * transform().rotation()));
  }
};

/// Counts the presses of a button on a label, as the game's buttons call its behaviours.
class ShowcaseCounter final : public Behaviour {
  SR_COMPONENT(ShowcaseCounter, Behaviour)

 public:
  Ref<Text> label;

  static void describe(TypeBuilder<ShowcaseCounter>& type) {
    type.field("label", &ShowcaseCounter::label);
    type.operation("count", &ShowcaseCounter::count);
  }

  void count() {
    ++presses_;
    if (Text* text = label.get()) {
      text->setText("PRESSED " + std::to_string(presses_) + "\u00d7");
    }
  }

 private:
  int presses_ = 0;
};

}  // namespace

void registerShowcaseComponents() {
  ComponentRegistry& registry = ComponentRegistry::global();
  registry.add<ShowcaseBullet>();
  registry.add<ShowcaseRepeat>();
  registry.add<ShowcaseBreaker>();
  registry.add<ShowcaseSpin>();
  registry.add<ShowcaseCounter>();
}

}  // namespace app
