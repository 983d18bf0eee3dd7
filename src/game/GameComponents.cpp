/*
 * Fills the platform's shared component registry with the game's component types, so that scene
 * data can name them. It is one straight run of add calls that keeps no state of its own, and it
 * has to run before scene data naming these classes is read. A new component needs its header
 * among the includes and a line in the list.
 */
#include "game/GameComponents.h"

#include "game/flow/AlphaBarrier.h"
#include "game/flow/DataManager.h"
#include "game/flow/GameManager.h"
#include "game/flow/Ring.h"
#include "game/flow/Track.h"
#include "game/gates/Gate.h"
#include "game/gates/GateMessage.h"
#include "game/gates/GateParent.h"
#include "game/gates/ValueGate.h"
#include "game/shooting/Bullet.h"
#include "game/shooting/ObjectPooler.h"
#include "game/shooting/ShootManager.h"
#include "game/squad/CameraMovement.h"
#include "game/squad/MainPlayerMovement.h"
#include "game/squad/MoveToSwipeDirection.h"
#include "game/squad/PlayerController.h"
#include "game/targets/BlockSetup.h"
#include "game/targets/BlockStack.h"
#include "game/targets/CheckPoint.h"
#include "game/targets/DestroyAtCollision.h"
#include "game/targets/Enemy.h"
#include "game/targets/HexBlock.h"
#include "game/ui/FirstLevelHint.h"
#include "game/ui/LevelFillBar.h"
#include "game/ui/MoneyAmount.h"
#include "game/ui/PopIn.h"
#include "game/ui/PopOut.h"
#include "game/ui/SettingsPanel.h"
#include "game/ui/UpgradeManager.h"
#include "game/ui/uiAnimation.h"
#include "platform/core/ComponentRegistry.h"

namespace game {

void registerGameComponents() {
  // Held by reference, since entries added to a copy would be lost on return.
  platform::ComponentRegistry& registry = platform::ComponentRegistry::global();
  registry.add<GameManager>();
  registry.add<DataManager>();
  registry.add<AlphaBarrier>();
  registry.add<Ring>();
  registry.add<Track>();
  registry.add<PlayerController>();
  // Movement, like MoveToDirection below, has no include of its own here: its declaration comes in
  // through another game header, so an include that looks spare may be needed.
  registry.add<Movement>();
  registry.add<MainPlayerMovement>();
  registry.add<MoveToDirection>();
  registry.add<MoveToSwipeDirection>();
  registry.add<CameraMovement>();
  registry.add<ShootManager>();
  registry.add<Bullet>();
  registry.add<ObjectPooler>();
  registry.add<HexBlock>();
  registry.add<Enemy>();
  registry.add<BlockStack>();
  registry.add<BlockSetup>();
  registry.add<DestroyAtCollision>();
  registry.add<CheckPoint>();
  registry.add<UpgradeManager>();
  registry.add<LevelFillBar>();
  registry.add<MoneyAmount>();
  registry.add<PopIn>();
  registry.add<PopOut>();
  // Scene data knows a component by its class name, so the lower-case first letter matters.
  registry.add<uiAnimation>();
  registry.add<GateParent>();
  registry.add<Gate>();
  registry.add<ValueGate>();
  registry.add<GateMessage>();
  registry.add<SettingsPanel>();
  registry.add<FirstLevelHint>();
}

}  // namespace game
