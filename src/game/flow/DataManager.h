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

  /// Gate messages made at load, so that taking a gate makes no scene object.
  static constexpr std::size_t kGateMessagesAhead = 4;

  /// A gate message ready to be shown: an inactive copy of `gateMessage` under
  /// the main canvas, one that has finished showing or, when every copy is on
  /// the screen, a new one. Null without a template. A message turns itself
  /// inactive when it has faded, which gives it back.
  [[nodiscard]] platform::Object* takeGateMessage();

 protected:
  void onCreate() override { instance = this; }
  void onFirstRun() override;

 private:
  platform::Object* makeGateMessage();

  std::vector<platform::Ref<platform::Object>> gateMessages_;
};

}  // namespace game
