#pragma once

#include <cstdint>

#include "platform/core/Behaviour.h"

namespace game {

/// A column of numbered blocks: its children are block-kind enemies. At its
/// first run the first `blockNumber` children get the values 2^level,
/// 2^(level + 1), ... and consecutive colours of the registry's block stack
/// materials, from entry level / 2 (held so that three blocks fit the list);
/// the other children are removed 0.1 s later.
///
/// Materials past the end of the list start again at its first entry, so a
/// stack of more than three blocks repeats colours instead of running off the
/// list. The stack runs before its blocks (it is their parent), so their
/// payouts follow the values it gives them.
class BlockStack final : public platform::Behaviour {
  SR_COMPONENT(BlockStack, platform::Behaviour)

 public:
  /// How many children are used, counted from the first (scene data).
  std::int32_t blockNumber = 0;
  /// The exponent of the first block's value (scene data).
  std::int32_t level = 0;

  static void describe(platform::TypeBuilder<BlockStack>& type);

  /// The first material entry of a stack of `level` on a list of `count`:
  /// level / 2, held within 0 and count - 3.
  [[nodiscard]] static std::int32_t firstMaterial(std::int32_t level, std::int64_t count) noexcept;

 protected:
  void onFirstRun() override;
};

}  // namespace game
