#pragma once

// Gate pairs built in code on top of the small game scene: the registry's gate
// materials, the message template and the canvas, members with colliders, and
// helpers that walk the squad into a gate.

#include <memory>
#include <vector>

#include "game/gates/Gate.h"
#include "game/gates/GateMessage.h"
#include "game/gates/GateParent.h"
#include "game/gates/ValueGate.h"
#include "game/support/GameWorld.h"
#include "platform/ui/RectTransform.h"

namespace gatetest {

using namespace platform;

/// Gates stand 6 units ahead; the left one at x -2, the right one at x 2.
inline constexpr float kGateZ = 6.0f;
inline constexpr float kGateX = 2.0f;

struct UpgradeGateParts {
  game::Gate* gate = nullptr;
  TextLabel* value = nullptr;
  TextLabel* title = nullptr;
  Object* single = nullptr;
  Object* dual = nullptr;
  Object* triple = nullptr;
  MeshRenderer* post = nullptr;
  MeshRenderer* pane = nullptr;
};

struct GateWorld {
  gametest::GameWorld world;
  std::shared_ptr<Material> green = Material::make({0, 0.7f, 0.6f, 1});
  std::shared_ptr<Material> greenPane = Material::make({0, 0.7f, 0.6f, 0.3f});
  std::shared_ptr<Material> red = Material::make({0.9f, 0.3f, 0, 1});
  std::shared_ptr<Material> redPane = Material::make({0.9f, 0.3f, 0, 0.3f});
  std::shared_ptr<Material> multiplyPane = Material::make({0, 0.5f, 0.9f, 0.3f});
  std::shared_ptr<Material> dividePane = Material::make({0.8f, 0.2f, 0.4f, 0.3f});
  Object* canvas = nullptr;
  Object* messageTemplate = nullptr;

  explicit GateWorld(double frameSeconds, int members = 1) {
    world.frameSeconds = frameSeconds;
    world.memberCount = members;
    world.levels.add(2);
    world.store.setInt("level", 2);
  }

  /// Builds the scene and runs its first frame; the gates made before run then too.
  void build() {
    world.build();
    for (game::ShootManager* member : world.members) {
      auto& box = member->object().addComponent<BoxCollider>();
      box.setCenter({0, 0.5f, 0});
      box.setSize({0.4f, 1.0f, 0.4f});
    }
    messageTemplate = &world.templates.createObject("GateMessage");
    messageTemplate->setActive(false);
    messageTemplate->addComponent<RectTransform>();
    messageTemplate->addComponent<UiText>();
    messageTemplate->addComponent<game::GateMessage>();
    messageTemplate->transform().setLocalScale(Vec3(0.5f));
    canvas = &world.scene.createObject("MainCanvas");
    game::DataManager& registry = *world.registry;
    registry.greenGateMaterial = green;
    registry.transparentGreenMaterial = greenPane;
    registry.redGateMaterial = red;
    registry.transparentRedMaterial = redPane;
    registry.multiplyGreen = multiplyPane;
    registry.divideRed = dividePane;
    registry.gateMessage = messageTemplate;
    registry.mainCanvasTransform = canvas;
  }

  Object& pair(const char* name, float z = kGateZ) {
    Object& parent = world.scene.createObject(name);
    parent.transform().setPosition({0, 0, z});
    parent.addComponent<game::GateParent>();
    return parent;
  }

  Object& gateObject(Object& parent, const char* name, float x) {
    Object& object = world.scene.createObject(name, &parent);
    object.setTag("Gate");
    object.transform().setLocalPosition({x, 0, 0});
    auto& box = object.addComponent<BoxCollider>();
    box.setTrigger(true);
    box.setCenter({0, 1.5f, 0});
    box.setSize({3.6f, 3.0f, 0.4f});
    return object;
  }

  MeshRenderer& part(Object& gate, const char* name) {
    return world.scene.createObject(name, &gate).addComponent<MeshRenderer>();
  }

  Object& picture(Object& gate, const char* name) {
    Object& object = world.scene.createObject(name, &gate);
    object.setActive(false);
    return object;
  }

  UpgradeGateParts upgradeGate(Object& parent, const char* name, float x, game::Gate::gateType type,
                               std::int32_t value) {
    Object& object = gateObject(parent, name, x);
    UpgradeGateParts parts;
    Object& valueLabel = world.scene.createObject("Value", &object);
    valueLabel.setActive(false);
    parts.value = &valueLabel.addComponent<TextLabel>();
    parts.title = &world.scene.createObject("Title", &object).addComponent<TextLabel>();
    parts.single = &picture(object, "Single");
    parts.dual = &picture(object, "Dual");
    parts.triple = &picture(object, "Triple");
    parts.post = &part(object, "Post");
    parts.pane = &part(object, "Pane");
    auto& gate = object.addComponent<game::Gate>();
    gate._gateType = type;
    switch (type) {
      case game::Gate::gateType::damage:
        gate.damageValue = value;
        break;
      case game::Gate::gateType::distance:
        gate.distanceValue = value;
        break;
      case game::Gate::gateType::fireRate:
        gate.fireRateValue = value;
        break;
      case game::Gate::gateType::shootingType:
        gate.shootingTypeValue = value;
        break;
    }
    gate.vText = parts.value;
    gate.titleText = parts.title;
    gate.singleShotImage = parts.single;
    gate.dualShotImage = parts.dual;
    gate.trippleShotImage = parts.triple;
    gate.gateMeshes = {parts.post, &part(object, "Beam")};
    gate.transparentMesh = parts.pane;
    parts.gate = &gate;
    return parts;
  }

  game::ValueGate& valueGate(Object& parent, const char* name, float x, bool multiply,
                             std::int32_t value) {
    Object& object = gateObject(parent, name, x);
    auto& gate = object.addComponent<game::ValueGate>();
    gate._gateType =
        multiply ? game::ValueGate::gateType::multiply : game::ValueGate::gateType::divide;
    gate.value = value;
    gate.vText = world.scene.createObject("Value", &object).addComponent<TextLabel>();
    gate.gateMeshes = {&part(object, "Post")};
    gate.transparentMesh = &part(object, "Pane");
    return gate;
  }

  /// Places the squad on the gate line at `x`, so that its members enter the
  /// gates there in the next physics step, and runs frames until one has run;
  /// with `pair`, until that pair is used, so that the last frame run is the
  /// frame of the take.
  void walkInto(float x, float z = kGateZ, const game::GateParent* pair = nullptr) {
    world.player->transform().setPosition({x, 0, z});
    const double end = world.scene.clock().time() + (pair != nullptr ? 0.1 : 0.021);
    while (world.scene.clock().time() < end && (pair == nullptr || !pair->isUsed)) {
      world.frame();
    }
  }

  /// The squad goes back behind the gates.
  void stepBack() { walkInto(0.0f, 0.0f); }

  /// The messages on the screen; those waiting for a gate are inactive.
  [[nodiscard]] std::vector<Object*> messages() const {
    std::vector<Object*> shown;
    for (Object* child : canvas->children()) {
      if (child->getComponent<game::GateMessage>() != nullptr && child->activeSelf()) {
        shown.push_back(child);
      }
    }
    return shown;
  }
};

}  // namespace gatetest
