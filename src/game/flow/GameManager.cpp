#include "game/flow/GameManager.h"

#include <limits>
#include <string>

#include "game/common/LabelText.h"
#include "game/common/Tags.h"
#include "game/flow/SavedProgress.h"
#include "game/squad/MoveToDirection.h"
#include "game/squad/Movement.h"
#include "game/squad/PlayerController.h"
#include "game/ui/LevelFillBar.h"
#include "game/ui/UpgradeManager.h"
#include "platform/core/Report.h"
#include "platform/core/Scene.h"
#include "platform/core/Trace.h"
#include "platform/data/Resources.h"
#include "platform/data/SceneManager.h"
#include "platform/render/ParticleEmitter.h"
#include "platform/time/DelayedCalls.h"
#include "platform/tween/Tweens.h"

namespace game {

using platform::Object;

namespace {

constexpr float kPanelScaleSeconds = 0.5f;
constexpr double kWinPanelDelay = 1.25;
constexpr float kConfettiHeight = 3.0f;
constexpr float kConfettiBehind = 2.75f;
constexpr std::int32_t kFallbackTemplate = 1;

void scaleIn(Object& panel) {
  platform::tweenLocalScaleX(panel, 1.0f, kPanelScaleSeconds);
  platform::tweenLocalScaleY(panel, 1.0f, kPanelScaleSeconds);
}

void setActive(const platform::Ref<Object>& object, bool active) {
  if (Object* target = object.get()) {
    target->setActive(active);
  }
}

/// The next level number, held at the largest that 32 bits hold.
std::int32_t nextLevel(std::int32_t level) noexcept {
  return level < std::numeric_limits<std::int32_t>::max() ? level + 1 : level;
}

}  // namespace

void GameManager::describe(platform::TypeBuilder<GameManager>& type) {
  type.field("mainPlayer", &GameManager::mainPlayer).markRequired();
  type.field("level", &GameManager::level);
  type.field("bonusPrefab", &GameManager::bonusPrefab).markRequired();
  type.field("startButton", &GameManager::startButton).markRequired();
  type.field("levelText", &GameManager::levelText).markRequired();
  type.field("nextLevelText", &GameManager::nextLevelText).markRequired();
  type.field("levelFillBar", &GameManager::levelFillBar);
  type.field("gamePlayUiPanel", &GameManager::gamePlayUiPanel).markRequired();
  type.field("failUiPanel", &GameManager::failUiPanel).markRequired();
  type.field("winUiPanel", &GameManager::winUiPanel).markRequired();
  type.field("rainConffetiPrefab", &GameManager::rainConffetiPrefab).markRequired();
  type.field("upgradeGroup", &GameManager::upgradeGroup).markRequired();
  type.field("upgradeManager", &GameManager::upgradeManager).markRequired();
  type.field("platformEnd", &GameManager::platformEnd).markRequired();
  type.field("groundFloor", &GameManager::groundFloor).markRequired();
  type.field("ringPrefab", &GameManager::ringPrefab).markRequired();
  type.field("ringFallEndingObjects", &GameManager::ringFallEndingObjects);
  type.operation("StartGame", &GameManager::StartGame);
  type.operation("reload", &GameManager::reload);
}

std::int32_t GameManager::templateNumber(std::int32_t level) noexcept {
  return level <= kTemplateCount ? level : level % kTemplateCount;
}

std::string GameManager::templatePath(std::int32_t number) {
  return "Levels/Level" + std::to_string(number);
}

void GameManager::onCreate() {
  instance = this;
  level = progress::readOrWriteDefault(scene(), progress::kLevel, 1);
  if (level == 1) {
    setActive(upgradeGroup, false);
  }
  rand = platform::SeededRandom(static_cast<std::uint32_t>(level));
  // The level's template is read now, while the scene loads (on its own
  // thread while a window opens): the first run only copies it in.
  if (platform::Resources* library = scene().service<platform::Resources>()) {
    // Only this level's template stays loaded (a retry copies it again); the
    // others are read again when their level comes, so that memory holds one
    // level's track, not every track played since the start.
    for (std::int32_t number = 0; number <= kTemplateCount; ++number) {
      if (number != templateNumber(level)) {
        library->forget(templatePath(number));
      }
    }
    static_cast<void>(library->load(templatePath(templateNumber(level))));
  }
}

void GameManager::onFirstRun() {
  if (Object* player = mainPlayer.get()) {
    mainPlayerMoveToDirection = player->getComponent<MoveToDirection>();
    mainPlayerMovement = player->getComponent<Movement>();
  }
  showNumber(levelText, level);
  showNumber(nextLevelText, nextLevel(level));  // the label shows what levelDone stores
  loadLevelTemplate();
  prepareFinish();
  if (PlayerController* squad = PlayerController::instance.get();
      squad != nullptr && levelTemplate) {
    squad->prepareSplitCopies(*levelTemplate);
  }
  // Every effect of the scene and the track, those still inactive included
  // (the finish line's banner), bursts for the first time without allocating.
  for (Object* root : scene().roots()) {
    platform::ParticleEmitter::reserveBursts(*root);
  }
}

void GameManager::loadLevelTemplate() {
  const std::string asked = templatePath(templateNumber(level));
  platform::Resources* library = scene().service<platform::Resources>();
  if (library == nullptr) {
    platform::report("no resources to load the level template \"" + asked + "\" from; level " +
                     std::to_string(level) + " has no track");
    return;
  }
  std::string path = asked;
  platform::TemplateLoad loaded = library->load(path);
  if (!loaded && templateNumber(level) != kFallbackTemplate) {
    // A level must stay playable: the first template stands in for a missing one.
    path = templatePath(kFallbackTemplate);
    platform::report("the level template \"" + asked + "\" of level " + std::to_string(level) +
                     " cannot be loaded, so \"" + path + "\" plays instead:\n" +
                     loaded.report.text());
    loaded = library->load(path);
  }
  if (!loaded) {
    platform::report("the level template \"" + path + "\" cannot be loaded; level " +
                     std::to_string(level) + " has no track:\n" + loaded.report.text());
    return;
  }
  // The copy keeps the placement stored in the template.
  levelTemplate = scene().instantiate(*loaded.object);
  loadedTemplate = path;
}

void GameManager::StartGame() {
  platform::trace("runStarted", {{"level", level}});
  setActive(startButton, false);
  // The shop is for the time between runs; its cards would cover the track.
  setActive(upgradeGroup, false);
  if (UpgradeManager* shop = upgradeManager.get()) {
    shop->tryAutomaticDamageUpgrade();
  }
  if (MoveToDirection* steering = mainPlayerMoveToDirection.get()) {
    steering->StartMoveToDirection();
  }
  if (PlayerController* squad = PlayerController::instance.get()) {
    squad->startShooting();
    squad->playAnimation("run");
  }
  generateAlphabetCardBonusPlatform();
}

void GameManager::playerFinishedLevel() {
  setActive(gamePlayUiPanel, false);
}

void GameManager::levelFailed() {
  platform::trace("levelFailed", {{"level", level}});
  setActive(gamePlayUiPanel, false);
  if (Object* panel = failUiPanel.get()) {
    panel->setActive(true);
    scaleIn(*panel);
  }
}

void GameManager::levelDone() {
  platform::trace("levelDone", {{"level", level}});
  const Object* player = mainPlayer.get();
  if (!confettiRain_ && rainConffetiPrefab) {
    prepareFinish();  // a scene that has not run GameManager's first run
  }
  Object* rain = confettiRain_.get();
  if (rain != nullptr && player != nullptr) {
    const float z = player->transform().position().z;
    rain->transform().setPosition({0.0f, kConfettiHeight, z - kConfettiBehind});
    rain->setActive(true);
  }
  // Not flushed: the next flush of any key makes it durable.
  progress::write(scene(), progress::kLevel, nextLevel(level), false);
  platform::invoke(*this, "activateWinPanel", kWinPanelDelay, &GameManager::activateWinPanel);
}

void GameManager::activateWinPanel() {
  platform::trace("winPanelShown", {{"level", level}});
  setActive(gamePlayUiPanel, false);
  if (Object* panel = winUiPanel.get()) {
    panel->setActive(true);
    scaleIn(*panel);
  }
}

void GameManager::reload() {
  // Without a scene manager (a scene built in code) there is nothing to reload from.
  if (platform::SceneManager* manager = platform::SceneManager::of(scene())) {
    manager->requestLoad(0);
  }
}

float GameManager::GetRandomFloat(float minimum, float maximum) {
  const auto d = static_cast<float>(rand.nextDouble());
  return (maximum - minimum) * d + minimum;
}

}  // namespace game
