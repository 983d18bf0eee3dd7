/*
 * Prepares a column of enemies from two numbers, how many children to use and the exponent to
 * start from. The first run walks the children in order, gives each used one a value and a
 * material by its position, and schedules the rest for removal. Without a DataManager the values
 * are still set and the materials stay as they were.
 */
#include "game/targets/BlockStack.h"

#include <string>

#include "game/common/CycledPick.h"
#include "game/common/LetterIndex.h"
#include "game/flow/DataManager.h"
#include "game/targets/Enemy.h"
#include "platform/core/Object.h"
#include "platform/render/MeshRenderer.h"

namespace game {

namespace {

constexpr double kUnusedRemovalDelay = 0.1;
/// The table's last three entries are the highest a stack starts from.
constexpr std::int64_t kColoursKeptFree = 3;

/// 2^exponent as the game takes letter values to 32 bits (held at the top).
std::int32_t powerOfTwo(std::int64_t exponent) noexcept {
  // Handled apart because letter values begin at 2 for index 0: exponent 0 gives 1 and a negative
  // one gives 0.
  if (exponent <= 0) {
    return exponent == 0 ? 1 : 0;
  }
  // 2^e is the letter value of index e - 1.
  const std::int64_t index = exponent - 1;
  // Exponent 5 becomes index 4, whose letter value is 32. The cap at 1000 keeps the narrowing cast
  // in range.
  return letterValue(static_cast<std::int32_t>(index < 1000 ? index : 1000));
}

}  // namespace

void BlockStack::describe(platform::TypeBuilder<BlockStack>& type) {
  type.field("blockNumber", &BlockStack::blockNumber);
  type.field("level", &BlockStack::level);
  type.check([](const BlockStack& stack, platform::DataCheck& faults) {
    const auto children = stack.object().children();
    // Stops at blockNumber, since children beyond it are removed and need neither an Enemy nor a
    // renderer.
    for (std::size_t i = 0; i < children.size() && static_cast<std::int64_t>(i) < stack.blockNumber;
         ++i) {
      const platform::Object& block = *children[i];
      const std::string which = "blockNumber";
      if (block.getComponent<Enemy>() == nullptr) {
        faults.fail(which, "uses the child \"" + block.name() +
                               "\", which carries no Enemy to take a value");
      }
      if (block.getComponent<platform::MeshRenderer>() == nullptr) {
        faults.fail(which, "uses the child \"" + block.name() +
                               "\", which has no MeshRenderer to take a colour");
      }
    }
    if (stack.level < 0) {
      faults.fail("level", "is the exponent of the first block's value: 0 or more");
    }
  });
}

std::int32_t BlockStack::firstMaterial(std::int32_t level, std::int64_t count) noexcept {
  std::int64_t base = level / 2;
  // With 10 materials, level 4 starts at entry 2, while level 20 would start at 10 and is held at
  // 7.
  if (base > count - kColoursKeptFree) {
    base = count - kColoursKeptFree;
  }
  // Must follow the upper bound: a list of 2 gives -1 there, and this brings it back to 0.
  if (base < 0) {
    base = 0;
  }
  return static_cast<std::int32_t>(base);
}

void BlockStack::onFirstRun() {
  const DataManager* registry = DataManager::instance.get();
  const auto count = registry != nullptr
                         ? static_cast<std::int64_t>(registry->blockStackMaterials.size())
                         : std::int64_t{0};
  const std::int32_t base = firstMaterial(level, count);
  std::int64_t i = 0;
  for (platform::Object* child : object().children()) {
    if (i < blockNumber) {
      if (Enemy* block = child->getComponent<Enemy>()) {
        // The 64-bit counter keeps this sum from overflowing. For level 3 the first three values
        // are 8, 16 and 32.
        block->setValue(powerOfTwo(i + level));
      }
      const DataManager::MaterialRef* colour =
          registry != nullptr ? cycledPick(registry->blockStackMaterials, base + i) : nullptr;
      if (auto* body = child->getComponent<platform::MeshRenderer>(); body != nullptr && colour) {
        body->setSharedMaterial(*colour);
      }
    } else {
      child->destroy(kUnusedRemovalDelay);
    }
    // Counts every child, even one without an Enemy, so a gap uses up its power and its colour.
    ++i;
  }
}

}  // namespace game
