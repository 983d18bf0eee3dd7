/*
 * Builds ready-wired objects for the target tests: each maker creates an object in the given
 * scene, adds the components its game component works with, links them and returns that component.
 * No maker runs a frame, so a caller can still change fields before the component's first run,
 * which reads them. The returned reference is good only while the object lives; a test that
 * expects a removal should take a Ref first.
 */
#pragma once

// Track pieces built in code for the target tests, as the level templates
// build them: a hexagon block, a block-kind enemy with its skull, a bat on its
// carrier, a block stack and a loose shooter.

#include <string>

#include "game/shooting/ShootManager.h"
#include "game/support/GameWorld.h"
#include "game/targets/BlockSetup.h"
#include "game/targets/BlockStack.h"
#include "game/targets/DestroyAtCollision.h"
#include "game/targets/Enemy.h"
#include "game/targets/HexBlock.h"
#include "platform/fx/MeshFracture.h"
#include "platform/render/BuiltinMeshes.h"
#include "platform/render/TextLabel.h"

namespace gametest {

inline TextLabel& worldLabel(Scene& scene, Object& parent) {
  return scene.createObject("Value", &parent).addComponent<TextLabel>();
}

// The label must still exist when this is called, and the returned text lives only as long as the
// label does.
inline const std::string& labelText(const Ref<Text>& label) {
  return label->text;
}

inline game::HexBlock& makeHexBlock(Scene& scene, std::int32_t value, const Vec3& at,
                                    bool fracture = true) {
  Object& block = scene.createObject("Hex");
  block.setTag("Hexagon");
  block.transform().setPosition(at);
  auto& body = block.addComponent<MeshRenderer>();
  body.mesh = builtinMesh("hexPrism");
  body.setSharedMaterial(Material::make({0.2f, 0.6f, 0.9f, 1.0f}));
  block.addComponent<BoxCollider>();
  // Left out on request, so that a test can see a block vanish without leaving pieces.
  if (fracture) {
    block.addComponent<MeshFracture>();
  }
  auto& hex = block.addComponent<game::HexBlock>();
  hex.vText = worldLabel(scene, block);
  hex.value = value;
  return hex;
}

inline game::Enemy& makeBlockEnemy(Scene& scene, std::int32_t value, const Vec3& at,
                                   Object* parent = nullptr) {
  Object& block = scene.createObject("Block", parent);
  block.setTag("Enemy");
  block.transform().setPosition(at);
  // The splat of a dying block takes its colour from this material, and EnemyTest compares against
  // these very numbers.
  block.addComponent<MeshRenderer>().setSharedMaterial(Material::make({0.8f, 0.3f, 0.1f, 1.0f}));
  block.addComponent<BoxCollider>();
  auto& enemy = block.addComponent<game::Enemy>();
  enemy.vText = worldLabel(scene, block);
  Object& skull = scene.createObject("Skull", &block);
  // Starts hidden, because the enemy switches the skull on when it dies.
  skull.setActive(false);
  enemy.skullImage = skull;
  // Has to be in place before the first run, when the payout is worked out from it.
  enemy.value = value;
  return enemy;
}

/// A bat 2 units right of the track's centre line at `z`, on its carrier.
inline game::Enemy& makeBat(Scene& scene, std::int32_t value, float z) {
  Object& root = scene.createObject("Bat");
  root.transform().setPosition({0.0f, 1.0f, z});
  // The carrier, not the bat, does the moving: sweeps and jerks change its local position under a
  // root that stays still, so its x swings between 2 and -2 whatever the root's place.
  Object& carrier = scene.createObject("Carrier", &root);
  carrier.transform().setLocalPosition({2.0f, 0.0f, 0.0f});
  Object& bat = scene.createObject("Body", &carrier);
  bat.setTag("Enemy");
  bat.addComponent<MeshRenderer>();
  bat.addComponent<BoxCollider>();
  auto& enemy = bat.addComponent<game::Enemy>();
  enemy.vText = worldLabel(scene, bat);
  enemy.isBat = true;
  enemy.movingTransform = carrier;
  // A bat's burst uses this colour, unlike a block's, which comes from its material.
  enemy.splatColor = {0.4f, 0.1f, 0.5f, 1.0f};
  enemy.value = value;
  return enemy;
}

inline game::BlockStack& makeStack(Scene& scene, std::int32_t level, std::int32_t blockNumber,
                                   int children) {
  Object& root = scene.createObject("Stack");
  auto& stack = root.addComponent<game::BlockStack>();
  stack.level = level;
  stack.blockNumber = blockNumber;
  for (int i = 0; i < children; ++i) {
    // The value of 1 does not last: on its first run the stack gives its children values from its
    // level and removes those beyond blockNumber. The order of creation is the order in which
    // values and colours are handed out.
    makeBlockEnemy(scene, 1, {0.0f, static_cast<float>(i), 10.0f}, &root)
        .object()
        .setName("Block" + std::to_string(i));
  }
  return stack;
}

/// A loose shooter standing on the track: a shooter with its set-up, on a body.
inline game::ShootManager& makeLooseShooter(Scene& scene, std::int32_t level, const Vec3& at) {
  Object& loose = scene.createObject("Loose");
  loose.setTag("Shooter");
  loose.transform().setPosition(at);
  auto& shooter = loose.addComponent<game::ShootManager>();
  shooter.skm = loose.addComponent<SkinnedMeshRenderer>();
  // The first entry is the one the tests read as the shooter's shown number.
  shooter.valueTexts.emplace_back(worldLabel(scene, loose));
  Object& muzzle = scene.createObject("Muzzle", &loose);
  shooter.singleShotTurrets.emplace_back(muzzle);
  loose.addComponent<Rigidbody>();
  auto& box = loose.addComponent<BoxCollider>();
  box.setCenter({0.0f, 0.5f, 0.0f});
  auto& contact = loose.addComponent<game::DestroyAtCollision>();
  // The contact component switches this collider on and off, so it must be linked before any of
  // those calls.
  contact.myCollider = box;
  // The level is given to the set-up component, and from the first run it appears in the shooter's
  // letter index, with the starting letter added later.
  loose.addComponent<game::BlockSetup>().level = level;
  return shooter;
}

}  // namespace gametest
