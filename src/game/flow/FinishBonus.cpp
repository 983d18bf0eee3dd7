// GameManager's finish bonus: the bonus rows laid at the start of a run, the
// ring column built at the finish line and the ending shown after the fall.

#include "game/common/Tags.h"
#include "game/flow/BonusRules.h"
#include "game/flow/GameManager.h"
#include "game/flow/Ring.h"
#include "game/shooting/ShootManager.h"
#include "game/squad/PlayerController.h"
#include "game/targets/HexBlock.h"
#include "game/ui/LevelFillBar.h"
#include "platform/core/Object.h"
#include "platform/core/Scene.h"
#include "platform/core/Trace.h"
#include "platform/render/ParticleEmitter.h"

namespace game {

using platform::Object;

namespace {

constexpr std::size_t kBlocksPerRow = 3;

/// The block of slot `slot` of a bonus row: the first child of the row's child.
HexBlock* rowBlock(const Object& row, std::size_t slot) {
  const Object* holder = row.child(slot);
  const Object* block = holder != nullptr ? holder->child(0) : nullptr;
  return block != nullptr ? block->getComponent<HexBlock>() : nullptr;
}

}  // namespace

void GameManager::generateAlphabetCardBonusPlatform() {
  const std::int32_t n = bonus::rowCount(level);
  Object* finish = scene().findWithTag(tags::kFinishLine);
  const float f = finish != nullptr ? finish->transform().position().z : 0.0f;
  const float endZ = f + bonus::kFirstRowPastFinish + bonus::kRowSpacing * static_cast<float>(n);
  Object* floor = groundFloor.get();
  const Object* end = platformEnd.get();
  if (floor != nullptr && end != nullptr) {
    platform::Vec3 at = floor->transform().position();
    at.z += endZ - end->transform().position().z;
    floor->transform().setPosition(at);
  }
  if (LevelFillBar* bar = levelFillBar.get()) {
    bar->setEnabled(true);
    Object* player = mainPlayer.get();
    if (player != nullptr && finish != nullptr) {
      bar->GetTransforms(*player, *finish);
    }
  }
  const Object* row = bonusPrefab.get();
  if (row == nullptr) {
    return;
  }
  for (std::int32_t k = 1; k <= n; ++k) {
    Object& copy = scene().instantiate(*row);
    copy.transform().setPosition(
        {0.0f, 0.0f,
         f + bonus::kFirstRowPastFinish + bonus::kRowSpacing * static_cast<float>(k - 1)});
    for (std::size_t slot = 0; slot < kBlocksPerRow; ++slot) {
      if (HexBlock* block = rowBlock(copy, slot)) {
        block->setValue(bonus::rowValue(k));
      }
    }
  }
  platform::trace("bonusRowsLaid", {{"rows", n}, {"platformEnd", endZ}});
}

void GameManager::prepareFinish() {
  // Made inactive within one batch, so that no creation call runs (and no
  // effect plays) before the finish shows them.
  platform::Scene::Batch batch(scene());
  if (const Object* rain = rainConffetiPrefab.get(); rain != nullptr && !confettiRain_) {
    Object& copy = scene().instantiate(*rain);
    copy.setActive(false);
    platform::ParticleEmitter::reserveBursts(copy);
    confettiRain_ = copy;
  }
  ringColumn_.reserve(static_cast<std::size_t>(bonus::kMaxRings));
  for (std::size_t n = ringColumn_.size(); n < static_cast<std::size_t>(bonus::kMaxRings); ++n) {
    if (columnRing(n) == nullptr) {
      return;
    }
  }
}

Object* GameManager::columnRing(std::size_t n) {
  if (n < ringColumn_.size()) {
    return ringColumn_[n].get();
  }
  const Object* ring = ringPrefab.get();
  if (ring == nullptr) {
    return nullptr;
  }
  platform::Scene::Batch batch(scene());
  while (ringColumn_.size() <= n) {
    Object& copy = scene().instantiate(*ring);
    copy.setActive(false);
    platform::ParticleEmitter::reserveBursts(copy);  // the confetti under it
    ringColumn_.emplace_back(copy);
  }
  return ringColumn_[n].get();
}

platform::Vec3 GameManager::buildFinalRings(std::int32_t playerLevel) {
  platform::Vec3 landing(0.0f);
  if (playerLevel < 0) {
    return landing;
  }
  const Object* end = platformEnd.get();
  const float z =
      (end != nullptr ? end->transform().position().z : 0.0f) + bonus::kRingsBeyondPlatformEnd;
  const std::int32_t first = bonus::firstRing(playerLevel);
  for (std::int32_t i = first; i <= playerLevel; ++i) {
    landing = {0.0f, -bonus::kRingSpacing * static_cast<float>(i - first), z};
    // The column was made at load; its rings first run, and take their
    // colours, in the order they are shown here.
    Object* shown = columnRing(static_cast<std::size_t>(i - first));
    if (shown != nullptr) {
      shown->transform().setPosition(landing);
      if (Ring* made = shown->getComponent<Ring>()) {
        made->init(i);
      }
      shown->setActive(true);
    }
    if (i == playerLevel) {
      break;  // an index at the 32-bit top must not step past it
    }
  }
  platform::trace("ringsBuilt", {{"rings", playerLevel - first + 1}, {"landingHeight", landing.y}});
  return landing;
}

void GameManager::ringFallDone() {
  const PlayerController* squad = PlayerController::instance.get();
  const std::int32_t biggest = squad != nullptr ? squad->getBiggestLetter() : 0;
  for (const platform::Ref<Object>& ending : ringFallEndingObjects) {
    Object* shown = ending.get();
    if (shown == nullptr) {
      continue;
    }
    shown->setActive(true);
    if (ShootManager* shooter = shown->getComponentInChildren<ShootManager>(true)) {
      shooter->letterIndex = biggest;
      shooter->createLetter(false);
    }
  }
  platform::trace("ringFallDone", {{"letterIndex", biggest}});
}

}  // namespace game
