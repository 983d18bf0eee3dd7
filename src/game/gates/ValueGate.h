#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Text.h"

namespace game {

class GateParent;

/// A value gate: one of a pair under a GateParent that multiplies or divides
/// the number on every squad member's letter by 2 to the power `value`, that
/// is adds `value` to every letter index or takes it away (never below 0).
///
/// Its label says "×4" or "÷4"; a multiply gate looks green, a divide gate red.
/// Unlike an upgrade gate it does not look at what entered it: the first
/// contact of anything the physics lets through takes it and uses the pair. It
/// pulses and shows no message. A moving gate slides as an upgrade gate does.
class ValueGate final : public platform::Behaviour {
  SR_COMPONENT(ValueGate, platform::Behaviour)

 public:
  /// Every value other than multiply acts as divide.
  enum class gateType : std::int32_t { multiply = 0, divide = 1 };

  gateType _gateType = gateType::multiply;
  /// The exponent: the gate multiplies or divides by 2^value.
  std::int32_t value = 0;
  /// The label ("×2").
  platform::Ref<platform::Text> vText;
  /// The frame parts and the see-through pane, coloured by the look.
  std::vector<platform::Ref<platform::MeshRenderer>> gateMeshes;
  platform::Ref<platform::MeshRenderer> transparentMesh;
  /// The pair's holder: the GateParent of the gate's parent object.
  platform::Ref<GateParent> gateDady;
  /// Seconds of one slide of a moving gate; drawn at the first run.
  float speed = 0.0f;
  bool isMoving = false;

  static void describe(platform::TypeBuilder<ValueGate>& type);

  [[nodiscard]] bool multiplies() const noexcept { return _gateType == gateType::multiply; }
  void applyGreenMaterial();
  void applyRedMaterial();
  /// Starts sliding, `s` seconds a slide.
  void moveGate(float s);

  void onTrigger(platform::Collider& other) override;

 protected:
  void onFirstRun() override;

 private:
  void traceTaken() const;
};

}  // namespace game
