/*
 * Labels a ring with its letter's value and paints it when it first runs, then shows it cracked or
 * with confetti on request. The number taken from the shared counter at the first run picks the
 * material from both the normal and the cracked list, so crack() relies on onFirstRun() having
 * stored it. Without a DataManager the ring keeps the material it has.
 */
#include "game/flow/Ring.h"

#include <limits>

#include "game/common/CycledPick.h"
#include "game/common/LabelText.h"
#include "game/common/LetterIndex.h"
#include "game/common/ValueDisplay.h"
#include "game/flow/DataManager.h"
#include "platform/core/Object.h"
#include "platform/render/MeshRenderer.h"
#include "platform/tween/Tweens.h"

namespace game {

namespace {

/// The ring's renderer takes list[n modulo its length]; an empty list leaves it as it is.
void paint(Ring& ring, const std::vector<DataManager::MaterialRef>& list, std::int32_t n) {
  auto* renderer = ring.getComponent<platform::MeshRenderer>();
  const DataManager::MaterialRef* material = cycledPick(list, n);
  if (renderer != nullptr && material != nullptr) {
    renderer->setSharedMaterial(*material);
  }
}

}  // namespace

void Ring::describe(platform::TypeBuilder<Ring>& type) {
  type.field("level", &Ring::level);
  type.field("vText", &Ring::vText).markRequired();
  type.field("confetis", &Ring::confetis);
}

void Ring::init(std::int32_t l) {
  level = l;
  showText(vText, valueDisplay(letterValue(level)));
}

void Ring::onFirstRun() {
  // Passes the stored level back in, so a level given through init() before the first run is kept.
  init(level);
  // Taken before the counter moves on: the first ring gets 0, the second 1.
  _index = index;
  // Wraps instead of overflowing after two billion rings: the colour cycle goes on.
  index = index < std::numeric_limits<std::int32_t>::max() ? index + 1 : 0;
  if (const DataManager* data = DataManager::instance.get()) {
    paint(*this, data->ringMaterials, _index);
  }
}

void Ring::crack() {
  if (const DataManager* data = DataManager::instance.get()) {
    paint(*this, data->crackedRingMaterials, _index);
  }
  if (platform::Text* label = vText.get()) {
    label->object().setActive(false);
  }
  platform::Object& self = object();
  // The x scale read at the call is the base for both axes: a ring at 2 ends at 2.3 in x and z.
  const float s = self.transform().localScale().x;
  platform::tweenLocalScaleX(self, s * kCrackWidening, kCrackSeconds);
  platform::tweenLocalScaleZ(self, s * kCrackWidening, kCrackSeconds);
}

void Ring::activateConfetti() {
  for (const platform::Ref<platform::Object>& confetti : confetis) {
    if (platform::Object* effect = confetti.get()) {
      effect->setActive(true);
    }
  }
}

}  // namespace game
