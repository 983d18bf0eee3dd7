/*
 * Puts a letter on the ShootManager that shares the object, computed from a fixed level. The first
 * run finds that shooter, shows the level alone and subscribes to the squad's index update event;
 * each event then computes the letter afresh. Both paths end in showLetter, which does nothing
 * until the first run has found the shooter.
 */
#include "game/targets/BlockSetup.h"

#include <algorithm>
#include <limits>

#include "game/shooting/ShootManager.h"
#include "game/squad/PlayerController.h"

namespace game {

void BlockSetup::describe(platform::TypeBuilder<BlockSetup>& type) {
  type.field("level", &BlockSetup::level);
  type.check([](const BlockSetup& setup, platform::DataCheck& faults) {
    if (setup.level < 0) {
      faults.fail("level", "is a number of letter steps above the starting letter: 0 or more");
    }
    // Looks on the object itself, as the first run does, because the reference is not filled
    // before then.
    if (setup.getComponent<ShootManager>() == nullptr) {
      faults.fail("shtManager", "a loose shooter's set-up needs a ShootManager on its object");
    }
  });
}

void BlockSetup::onFirstRun() {
  shtManager = getComponent<ShootManager>();
  ShootManager* shooter = shtManager.get();
  if (shooter == nullptr) {
    return;
  }
  shooter->canShoot = false;  // a loose shooter never fires
  showLetter(level);
  if (PlayerController* squad = PlayerController::instance.get()) {
    if (squad->indexUpdateEvent != nullptr) {
      squad->indexUpdateEvent->addListener(*this, &BlockSetup::adjustLevel);
    }
  }
}

void BlockSetup::adjustLevel(std::int32_t difference) {
  // Widened before the addition: 2147483647 plus 1 reaches showLetter as 2147483648, where it is
  // clamped, instead of overflowing.
  showLetter(static_cast<std::int64_t>(difference) + level);
}

void BlockSetup::showLetter(std::int64_t letterIndex) {
  ShootManager* shooter = shtManager.get();
  if (shooter == nullptr) {
    return;
  }
  // Scene data keeps both numbers at 0 or more; a sum past 32 bits holds at the top.
  shooter->letterIndex = static_cast<std::int32_t>(
      std::clamp<std::int64_t>(letterIndex, 0, std::numeric_limits<std::int32_t>::max()));
  shooter->createLetter(false);
}

}  // namespace game
