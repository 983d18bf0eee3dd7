/*
 * Compares the squad's biggest letter with a threshold each time something enters the trigger, and
 * either breaks the wall or knocks out the lead member. The threshold starts from the scene data
 * and moves with the squad's index update event, which the first run subscribes to. The member
 * count and the end of the level are left to PlayerController::deleteShooter.
 */
#include "game/targets/CheckPoint.h"

#include "game/common/LabelText.h"
#include "game/common/LetterIndex.h"
#include "game/common/Saturate.h"
#include "game/common/ValueDisplay.h"
#include "game/squad/PlayerController.h"
#include "platform/core/Object.h"
#include "platform/core/Trace.h"
#include "platform/fx/MeshFracture.h"
#include "platform/physics/Collider.h"

namespace game {

using platform::Object;

void CheckPoint::describe(platform::TypeBuilder<CheckPoint>& type) {
  type.field("level", &CheckPoint::level);
  type.field("vText", &CheckPoint::vText).markRequired();
  type.field("orphans", &CheckPoint::orphans);
  type.field("isUsed", &CheckPoint::isUsed);
  type.check([](const CheckPoint& checkpoint, platform::DataCheck& faults) {
    if (checkpoint.level < 0) {
      faults.fail("level", "is the letter index the squad must reach: 0 or more");
    }
    // The wall bursts with the fracture of its own object, and tests the squad
    // when something enters its own trigger.
    if (checkpoint.getComponent<platform::MeshFracture>() == nullptr) {
      faults.fail("MeshFracture", "a checkpoint needs a MeshFracture on its object to shatter");
    }
    const auto* volume = checkpoint.getComponent<platform::Collider>();
    if (volume == nullptr || !volume->isTrigger()) {
      faults.fail("trigger", "a checkpoint needs a trigger collider on its object");
    }
  });
}

void CheckPoint::onFirstRun() {
  // Reset here, so a value stored in the scene data has no effect on play.
  isUsed = false;
  for (const auto& orphan : orphans) {
    if (Object* loose = orphan.get()) {
      loose->setParent(nullptr, true);  // left where it stands when the wall goes
    }
  }
  showLevel();
  if (PlayerController* squad = PlayerController::instance.get()) {
    if (squad->indexUpdateEvent != nullptr) {
      squad->indexUpdateEvent->addListener(*this, &CheckPoint::adjustLevel);
    }
  }
}

void CheckPoint::adjustLevel(std::int32_t difference) {
  // The sum is written back and is what onTrigger compares. Level 3 with an event of 2 becomes 5,
  // and the number shown is then made from 64.
  level = saturatingAdd(level, difference);
  showLevel();
}

void CheckPoint::showLevel() {
  showText(vText, valueDisplay(letterValue(level)));
}

void CheckPoint::onTrigger(platform::Collider& /*other*/) {
  PlayerController* squad = PlayerController::instance.get();
  // The wall can still be entered between its destroy call and its removal; this keeps it from
  // shattering twice.
  if (squad == nullptr || object().isDestroying()) {
    return;
  }
  const std::int32_t biggest = squad->getBiggestLetter();
  // An equal letter passes: at level 3 a biggest letter of 3 breaks the wall and 2 does not. The
  // test precedes the isUsed check, so a wall that has already taken a member still breaks for a
  // squad that has grown enough.
  if (biggest >= level) {
    platform::trace("checkpointPassed", {{"checkpoint", std::string_view(object().name())},
                                         {"level", level},
                                         {"biggestLetter", biggest}});
    if (auto* fracture = getComponent<platform::MeshFracture>()) {
      fracture->fracture();
    }
    object().destroy();
    return;
  }
  if (isUsed) {
    return;
  }
  // Set before the member goes, so further members entering the trigger cost the squad nothing
  // more.
  isUsed = true;
  Object* lead = squad->object().child(0);
  platform::trace("checkpointTaken", {{"checkpoint", std::string_view(object().name())},
                                      {"level", level},
                                      {"biggestLetter", biggest}});
  if (lead != nullptr) {
    squad->deleteShooter(*lead, object().name());
  }
}

}  // namespace game
