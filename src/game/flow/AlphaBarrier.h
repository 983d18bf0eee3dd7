#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Text.h"

namespace game {

class HexBlock;

/// A letter card after the finish line: bullets break it once the squad
/// counts as finished and its biggest letter is at least the card's. A card
/// takes its letter from its template (`index`) and shows it from its
/// creation on: the label, the value of its blocks and the colour of that
/// letter (`init(index)`), set before the blocks first run and draw their
/// labels. `init` gives it another letter.
class AlphaBarrier final : public platform::Behaviour {
  SR_COMPONENT(AlphaBarrier, platform::Behaviour)

 public:
  /// The letter index a squad needs to break the card (scene data).
  std::int32_t index = 0;
  /// The card's number label (scene data).
  platform::Ref<platform::Text> valueText;
  /// The card has been broken.
  bool isUsed = false;
  /// Hexagon blocks that belong to the card (scene data).
  std::vector<platform::Ref<HexBlock>> hexs;
  /// The card's body (scene data).
  platform::Ref<platform::MeshRenderer> meshRenderer;

  static void describe(platform::TypeBuilder<AlphaBarrier>& type);

  /// Gives the card the letter index `val`: label, block values and colour.
  void init(std::int32_t val);
  /// The label 2^(index + 1) and the value of every block, written only (each
  /// block draws its label when it first runs).
  void initCard();

 protected:
  void onCreate() override { init(index); }
  void onFirstRun() override { isUsed = false; }
};

}  // namespace game
