#pragma once

// Component and asset types for the scene data tests and the loader's fuzz
// target: between them every kind of field the description knows.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Core.h"
#include "platform/data/AssetLibrary.h"

namespace data_test {

using namespace platform;

/// A test asset kind.
class Shape final : public Asset {
 public:
  static constexpr std::string_view kAssetKind = "shape";
  explicit Shape(int sideCount = 0) : sides(sideCount) {}
  [[nodiscard]] std::string_view assetKind() const noexcept override { return kAssetKind; }
  int sides = 0;
};

/// A plain record inside a component field, like the pool's entries.
struct Lane {
  std::string tag;
  std::int32_t count = 0;
  Ref<Object> prefab;

  static void describeRecord(RecordBuilder<Lane>& record) {
    record.field("tag", &Lane::tag).field("count", &Lane::count).field("prefab", &Lane::prefab);
  }
};

/// Every kind of field, and what it saw when it was created.
class Runner : public Behaviour {
  SR_COMPONENT(Runner, Behaviour)

 public:
  bool loop = false;
  std::int32_t laps = 0;
  float speed = 0.0f;
  std::string label;
  Vec2 offset{0.0f};
  Vec3 direction{0.0f};
  Vec4 tint{1.0f};
  Ref<Object> target;
  Ref<Runner> partner;
  std::shared_ptr<Shape> shape;
  std::vector<float> splits;
  std::vector<Ref<Object>> waypoints;
  std::vector<Lane> lanes;
  Action onFinish;

  // Working state, not scene data.
  int finishes = 0;
  bool partnerSetAtCreate = false;
  bool targetSetAtCreate = false;
  std::uint64_t createdInFrame = ~0ull;
  static inline int created = 0;

  void finish() { ++finishes; }

  static void describe(TypeBuilder<Runner>& type) {
    type.field("loop", &Runner::loop);
    type.field("laps", &Runner::laps);
    type.field("speed", &Runner::speed);
    type.field("label", &Runner::label);
    type.field("offset", &Runner::offset);
    type.field("direction", &Runner::direction);
    type.field("tint", &Runner::tint);
    type.field("target", &Runner::target);
    type.field("partner", &Runner::partner);
    type.field("shape", &Runner::shape);
    type.field("splits", &Runner::splits);
    type.field("waypoints", &Runner::waypoints);
    type.field("lanes", &Runner::lanes);
    type.field("onFinish", &Runner::onFinish);
    type.operation("finish", &Runner::finish);
  }

 protected:
  void onCreate() override {
    ++created;
    partnerSetAtCreate = static_cast<bool>(partner);
    targetSetAtCreate = static_cast<bool>(target);
    createdInFrame = clock().frameCount();
  }
};

/// A gate as a level designer would set one up, with fields the game needs set.
class Gate : public Behaviour {
  SR_COMPONENT(Gate, Behaviour)

 public:
  std::int32_t value = 1;
  bool moving = false;
  Ref<Object> label;
  std::vector<std::shared_ptr<Shape>> shapes;

  static void describe(TypeBuilder<Gate>& type) {
    type.field("value", &Gate::value);
    type.field("moving", &Gate::moving);
    type.field("label", &Gate::label).markRequired();
    type.field("shapes", &Gate::shapes).markRequired();
  }
};

/// A door hangs in a Runner's object and finds it there at its first run; its
/// swing is an enumeration written as a number.
class Door final : public Behaviour {
  SR_COMPONENT(Door, Behaviour)

 public:
  enum class Swing : std::int32_t { inward = 0, outward = 1 };
  Swing swing = Swing::inward;
  Ref<Runner> frame;

  static void describe(TypeBuilder<Door>& type) {
    type.field("swing", &Door::swing);
    type.field("frame", &Door::frame).markFromParent();
  }
};

/// A kind that cannot be made by itself; Car is one that can.
class Vehicle : public Behaviour {
  SR_COMPONENT(Vehicle, Behaviour)

 public:
  std::int32_t wheels = 4;
  virtual void honk() = 0;

  static void describe(TypeBuilder<Vehicle>& type) { type.field("wheels", &Vehicle::wheels); }
};

class Car final : public Vehicle {
  SR_COMPONENT(Car, Vehicle)

 public:
  Ref<Vehicle> towing;
  void honk() override {}
  void horn() {}

  static void describe(TypeBuilder<Car>& type) {
    type.field("towing", &Car::towing);
    type.operation("horn", &Car::horn);
  }
};

inline void registerDataTestTypes() {
  ComponentRegistry& registry = ComponentRegistry::global();
  registry.add<Runner>();
  registry.add<Gate>();
  registry.add<Door>();
  registry.add<Vehicle>();
  registry.add<Car>();
}

/// Shapes by path: three are "on disk", one is made in code.
inline void addShapeLoader(AssetLibrary& assets) {
  assets.setLoader("shape",
                   [](std::string_view path, std::string& error) -> std::shared_ptr<Asset> {
                     static const std::map<std::string, int, std::less<>> files = {
                         {"Shapes/Triangle", 3}, {"Shapes/Square", 4}, {"Shapes/Hex", 6}};
                     const auto it = files.find(path);
                     if (it == files.end()) {
                       error = "there is no shape file for \"" + std::string(path) + "\"";
                       return nullptr;
                     }
                     return std::make_shared<Shape>(it->second);
                   });
  assets.add("Builtin/Circle", std::make_shared<Shape>(0));
}

}  // namespace data_test
