/*
 * Assembles a playable scene from code and steps it at a fixed rate. The constructor registers the
 * settings store, level resources and input with the scene; a test then adjusts counts, speed,
 * saved values and level files; build() creates the templates and live objects and links their
 * components; and frame(), frames() or run() move time on. The object pointers stay null until
 * build() and refer to objects owned by the scenes inside the same struct. Level templates are
 * real files in a temporary folder that goes away with the world.
 */
#pragma once

// A small game scene built in code: the level controller with its labels and
// panels, the player with its squad, the shop, the registry and the pool with a
// bullet and the effects. Tests change fields before build() and drive it with
// fixed frames.

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "support/ProcessTag.h"

#include "game/common/Tags.h"
#include "game/flow/DataManager.h"
#include "game/flow/GameManager.h"
#include "game/flow/SavedProgress.h"
#include "game/shooting/Bullet.h"
#include "game/shooting/ObjectPooler.h"
#include "game/shooting/ShootManager.h"
#include "game/squad/MainPlayerMovement.h"
#include "game/squad/MoveToSwipeDirection.h"
#include "game/squad/PlayerController.h"
#include "game/ui/UpgradeManager.h"
#include "platform/core/Core.h"
#include "platform/data/Resources.h"
#include "platform/input/Input.h"
#include "platform/physics/Physics.h"
#include "platform/render/RenderComponents.h"
#include "platform/store/MemorySettingsStore.h"
#include "platform/time/FrameLoop.h"
#include "platform/ui/UiText.h"

namespace gametest {

using namespace platform;

/// Four letter colours, told apart by their red.
inline std::vector<std::shared_ptr<Material>> letterColours() {
  std::vector<std::shared_ptr<Material>> colours;
  for (int i = 0; i < 4; ++i) {
    // Index 0 to 3 gives red 0.1, 0.3, 0.5 and 0.7, so a test can read back which letter a
    // material belongs to.
    colours.push_back(Material::make({0.1f + 0.2f * static_cast<float>(i), 0.5f, 0.5f, 1.0f}));
  }
  return colours;
}

/// Eight block stack colours, told apart by their green.
inline std::vector<std::shared_ptr<Material>> stackColours() {
  std::vector<std::shared_ptr<Material>> colours;
  for (int i = 0; i < 8; ++i) {
    // Green runs from 0.0 for the first colour to 0.7 for the eighth.
    colours.push_back(Material::make({0.9f, 0.1f * static_cast<float>(i), 0.2f, 1.0f}));
  }
  return colours;
}

/// An effect template: an emitter on the root and one on its first child.
inline Object& makeEffect(Scene& templates, const char* key, bool withChild) {
  // The key is both name and tag, and lookups among pooled copies go by the tag.
  Object& effect = templates.createObject(key);
  effect.setTag(key);
  effect.addComponent<ParticleEmitter>();
  if (withChild) {
    templates.createObject("inner", &effect).addComponent<ParticleEmitter>();
  }
  return effect;
}

/// Bullets sit on a layer of their own that does not meet itself.
inline constexpr int kBulletLayer = 9;

inline Object& makeBulletTemplate(Scene& templates, float speed) {
  Object& bullet = templates.createObject("Bullet");
  bullet.setTag("Bullet");
  bullet.setLayer(kBulletLayer);
  bullet.addComponent<MeshRenderer>();
  bullet.addComponent<TrailRenderer>();
  auto& box = bullet.addComponent<BoxCollider>();
  // As a trigger the bullet reports overlaps without pushing what it hits.
  box.setTrigger(true);
  box.setSize({0.2f, 0.2f, 0.2f});
  auto& flight = bullet.addComponent<game::Bullet>();
  flight.speed = speed;
  flight.sharedMaterial = Material::make({1.0f, 1.0f, 1.0f, 1.0f});
  return bullet;
}

/// A folder of level templates for one test, removed with it. Each template
/// is a track root named "TrackN" with a finish line 80 units ahead.
class TemplateFolder {
 public:
  // The process tag keeps test processes running side by side apart, and the counter does the same
  // for several folders within one process. The directories are made before Resources is opened on
  // them.
  TemplateFolder() {
    static int serial = 0;
    root_ = std::filesystem::temp_directory_path() /
            ("squadrun-levels-" + processTag() + "-" + std::to_string(++serial));
    std::filesystem::create_directories(root_ / "resources" / "Levels");
    resources_ = std::make_unique<Resources>(root_);
  }
  // Resources is let go before its folder is deleted. The error_code overload reports a failed
  // removal instead of throwing, which would end the program from inside a destructor.
  ~TemplateFolder() {
    resources_.reset();
    std::error_code ignored;
    std::filesystem::remove_all(root_, ignored);
  }
  // Two owners of one path would each delete it, the first while the other still uses it.
  TemplateFolder(const TemplateFolder&) = delete;
  TemplateFolder& operator=(const TemplateFolder&) = delete;

  // Writes, or overwrites, the file for one level: add(2) makes Level2.json with the root
  // "Track2". The stream closes at the end of the call, so the file is complete on return.
  void add(int number) {
    std::ofstream file(root_ / "resources" / "Levels" /
                       ("Level" + std::to_string(number) + ".json"));
    // The finish is a child of the track, so its 80 counts from the track, which itself sits at z
    // 1.
    file << R"({"objects": [{"name": "Track)" << number
         << R"(", "transform": {"position": [0, 0, 1]}, "children": [)"
         << R"({"name": "Finish", "tag": "FinishLine", "transform": {"position": [0, 0, 80]}}]}]})";
  }
  [[nodiscard]] Resources& resources() noexcept { return *resources_; }

 private:
  std::filesystem::path root_;
  std::unique_ptr<Resources> resources_;
};

struct GameWorld {
  TemplateFolder levels;  // outlives the scene that copies from it
  // Holds the models that copies are made from, apart from the live scene, so lookups among the
  // scene's roots do not find them.
  Scene templates{Scene::Mode::Templates};
  Scene scene;
  FrameLoop loop;
  MemorySettingsStore store;
  Input input;
  double frameSeconds = 1.0 / 64.0;  // exact in binary, so times add up without drift

  // This and the two fields below are read only by build(); changing them afterwards has no
  // effect. frameSeconds is read on each frame and may change at any time.
  int memberCount = 1;
  int bulletsPooled = 8;
  float bulletSpeed = 12.0f;

  game::GameManager* game = nullptr;
  game::PlayerController* squad = nullptr;
  game::UpgradeManager* shop = nullptr;
  game::ObjectPooler* pool = nullptr;
  game::DataManager* registry = nullptr;
  game::MoveToSwipeDirection* steering = nullptr;
  Object* player = nullptr;
  // Filled by build() in child order, with the lead first. Entries are not taken out when a member
  // leaves the squad or is destroyed, so a test has to know that a member still exists before
  // using it.
  std::vector<game::ShootManager*> members;
  UiText* levelText = nullptr;
  UiText* nextLevelText = nullptr;
  UiText* moneyText = nullptr;
  UiText* gemText = nullptr;
  Object* startButton = nullptr;
  Object* hud = nullptr;
  Object* failPanel = nullptr;
  Object* winPanel = nullptr;
  Object* shopGroup = nullptr;
  Object* confetti = nullptr;

  GameWorld() {
    // What the app provides to every scene it runs.
    scene.provide<SettingsStore>(store);
    scene.provide(levels.resources());
    scene.provide(input);
    // Any other level number a test stores needs its own levels.add() before build().
    levels.add(0);
    levels.add(1);
  }
  // The scene is given this object's own store, input and resources, so a copy would share them
  // with the original.
  GameWorld(const GameWorld&) = delete;
  GameWorld& operator=(const GameWorld&) = delete;

  UiText& label(const char* name, Object* parent) {
    return scene.createObject(name, parent).addComponent<UiText>();
  }

  // Members stand half a unit apart along x, so index 2 is at 1.0. The new shooter is returned
  // without being added to the member list; build() does that, which lets a derived world make a
  // shooter outside the squad.
  game::ShootManager& makeMember(Object& parent, int index) {
    Object& member = scene.createObject("Member" + std::to_string(index), &parent);
    member.transform().setLocalPosition({0.5f * static_cast<float>(index), 0.0f, 0.0f});
    auto& shooter = member.addComponent<game::ShootManager>();
    shooter.skm = member.addComponent<SkinnedMeshRenderer>();
    shooter.animator = member.addComponent<Animator>();
    shooter.valueTexts.emplace_back(label("Value", &member));
    Object& muzzle = scene.createObject("Muzzle", &member);
    muzzle.transform().setLocalPosition({0.0f, 1.0f, 0.5f});
    shooter.singleShotTurrets.emplace_back(muzzle);
    return shooter;
  }

  void build() {
    Object& bullet = makeBulletTemplate(templates, bulletSpeed);
    Object& splat = makeEffect(templates, "Splat", true);
    Object& mergeSplat = makeEffect(templates, "MergeSplat", true);
    Object& stars = makeEffect(templates, "StarBlast", false);
    Object& hearts = makeEffect(templates, "HeartBlast", false);
    Object& coins = makeEffect(templates, "GoldCoinBlast", false);
    Object& punch = makeEffect(templates, "PunchParticle", false);
    confetti = &templates.createObject("Confetti");

    // Set before any bullet is in play, so shots flying close together do not meet each other.
    scene.layers().setCollides(kBulletLayer, kBulletLayer, false);
    // Lives until build() returns, so the links made at the very end still fall within the batch.
    Scene::Batch load(scene);
    Object& data = scene.createObject("Data");
    registry = &data.addComponent<game::DataManager>();
    registry->cubesMterials = letterColours();
    registry->blockStackMaterials = stackColours();
    pool = &data.addComponent<game::ObjectPooler>();
    // Bullets get bulletsPooled copies, and each effect starts with a single one.
    pool->itemsToPool = {{bullet, bulletsPooled, false},
                         {splat, 1, true},
                         {mergeSplat, 1, true},
                         {stars, 1, true},
                         {hearts, 1, true},
                         {coins, 1, true},
                         {punch, 1, true}};

    Object& canvas = scene.createObject("Canvas");
    startButton = &scene.createObject("StartButton", &canvas);
    hud = &scene.createObject("Hud", &canvas);
    moneyText = &label("Money", hud);
    gemText = &label("Gems", hud);
    failPanel = &scene.createObject("FailPanel", &canvas);
    failPanel->setActive(false);
    // The panels start inactive and also at zero width and height, so showing one takes both
    // switching it on and scaling it up.
    failPanel->transform().setLocalScale({0.0f, 0.0f, 1.0f});
    winPanel = &scene.createObject("WinPanel", &canvas);
    winPanel->setActive(false);
    winPanel->transform().setLocalScale({0.0f, 0.0f, 1.0f});
    // The shop runs also while its cards are hidden (on level 1), so it sits beside them.
    shopGroup = &scene.createObject("ShopCards", &canvas);
    shop = &canvas.addComponent<game::UpgradeManager>();

    player = &scene.createObject("Player");
    player->setTag("Player");
    // build() makes no floor, so with gravity on the player would fall.
    player->addComponent<Rigidbody>().setUseGravity(false);
    auto& mover = player->addComponent<game::MainPlayerMovement>();
    mover.tempHorizontalSpeed = 10.0f;
    mover.tempVerticleSpeed = 4.0f;
    steering = &player->addComponent<game::MoveToSwipeDirection>();
    steering->setEnabled(false);
    squad = &player->addComponent<game::PlayerController>();
    squad->moneyValueText = moneyText;
    squad->gemValueText = gemText;
    // Members are the player's only children here, so childCount() gives the size of the squad.
    for (int i = 0; i < memberCount; ++i) {
      members.push_back(&makeMember(*player, i));
    }

    Object& level = scene.createObject("Level");
    game = &level.addComponent<game::GameManager>();
    game->mainPlayer = player;
    game->startButton = startButton;
    game->levelText = &label("LevelText", hud);
    game->nextLevelText = &label("NextLevelText", hud);
    // The controller's field has a wider type than UiText. The cast holds because label() has just
    // created both objects as UiText.
    levelText = static_cast<UiText*>(game->levelText.get());
    nextLevelText = static_cast<UiText*>(game->nextLevelText.get());
    game->gamePlayUiPanel = hud;
    game->failUiPanel = failPanel;
    game->winUiPanel = winPanel;
    game->rainConffetiPrefab = confetti;
    game->upgradeGroup = shopGroup;
    game->upgradeManager = shop;
    // The squad and the shop are created before the controller, so their links back to it can be
    // set only now.
    squad->gameManager = game;
    shop->gameManager = game;
  }

  void frame() { loop.runFrame(scene, frameSeconds); }
  void frames(int count) {
    for (int i = 0; i < count; ++i) {
      frame();
    }
  }
  /// Frames until `seconds` of game time have passed.
  void run(double seconds) {
    // Runs whole frames until at least this much time has passed: 0.05 s at 1/64 takes 4 frames,
    // or 0.0625 s. The small slack keeps rounding from adding a frame when the time is an exact
    // multiple, as with 3 frames of 1/60. Zero seconds runs none, and frameSeconds has to be
    // positive or the loop would not end.
    const double end = scene.clock().time() + seconds;
    while (scene.clock().time() + 1e-9 < end) {
      frame();
    }
  }

  // The pool holds effects as well as bullets, so the tag is checked, and empty entries are
  // skipped.
  [[nodiscard]] int activeBullets() const {
    int active = 0;
    for (const auto& copy : pool->pooledObjects()) {
      if (copy && copy->activeSelf() && copy->compareTag("Bullet")) {
        ++active;
      }
    }
    return active;
  }
};

}  // namespace gametest
