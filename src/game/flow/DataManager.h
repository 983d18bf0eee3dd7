#pragma once

#include <memory>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/render/Material.h"

namespace game {

/// The scene's shared look: the materials of gates, letters, block stacks and
/// rings, the floating gate message and the canvas it goes on. It has no logic;
/// everyone reads its fields through `instance`, which is set at creation and so
/// is there before anything first runs.
class DataManager final : public platform::Behaviour {
  SR_COMPONENT(DataManager, platform::Behaviour)

 public:
  using MaterialRef = std::shared_ptr<platform::Material>;

  /// The registry of the current scene.
  static inline platform::Ref<DataManager> instance;

  MaterialRef greenGateMaterial;
  MaterialRef transparentGreenMaterial;
  MaterialRef redGateMaterial;
  MaterialRef transparentRedMaterial;
  /// The main canvas; gate messages are placed under it.
  platform::Ref<platform::Object> mainCanvasTransform;
  /// The floating text of an upgrade gate (a template).
  platform::Ref<platform::Object> gateMessage;
  /// Letter colours, one per letter index, used in cycle: never empty.
  std::vector<MaterialRef> cubesMterials;
  /// Block stack colours, never empty; a stack takes three in a row, in cycle.
  std::vector<MaterialRef> blockStackMaterials;
  /// Ring colours, used in cycle, and their cracked versions entry by entry.
  std::vector<MaterialRef> ringMaterials;
  std::vector<MaterialRef> crackedRingMaterials;
  MaterialRef multiplyGreen;
  MaterialRef divideRed;

  static void describe(platform::TypeBuilder<DataManager>& type);

  /// The letter material of `letterIndex`, taken in cycle; null when the list is empty.
  [[nodiscard]] MaterialRef letterMaterial(std::int32_t letterIndex) const noexcept;

 protected:
  void onCreate() override { instance = this; }
};

}  // namespace game
