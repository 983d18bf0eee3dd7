#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/render/MeshRenderer.h"
#include "platform/time/Routine.h"
#include "platform/ui/Text.h"

namespace game {

class GateParent;

/// An upgrade gate: one of a pair standing across the track under a
/// GateParent. It offers one change to the squad's shooting (damage, range,
/// fire rate or shooting type), shows it with a title and a value label or a
/// shot picture, and looks green when the change helps and red when it hurts.
///
/// The first contact of a squad member with either gate of the pair applies
/// that gate's change, shows a floating message on the main canvas and pulses
/// the gate; the pair is used from then on. Contacts of anything outside the
/// squad change nothing. A moving gate slides to its mirror place across the
/// pair's centre and back, without end, taken or not.
///
/// The gate's object carries the trigger volume, tagged "Gate" so that loose
/// shooters that it catches vanish; the value label and the three pictures are
/// inactive in the scene data until the gate shows the one it needs.
class Gate final : public platform::Behaviour {
  SR_COMPONENT(Gate, platform::Behaviour)

 public:
  enum class gateType : std::int32_t { damage = 0, distance = 1, fireRate = 2, shootingType = 3 };

  /// What the gate changes.
  gateType _gateType = gateType::damage;
  /// Fire-rate points: each positive point shortens the squad's interval by 0.005 s.
  std::int32_t fireRateValue = 0;
  /// Damage points added to the squad's damage bonus.
  std::int32_t damageValue = 0;
  /// Range points: each adds 0.01 s of bullet flight.
  std::int32_t distanceValue = 0;
  /// 1 single shot, 2 dual shot, any other value triple shot.
  std::int32_t shootingTypeValue = 0;
  /// The value label ("+10"), shown for damage, range and fire rate.
  platform::Ref<platform::Text> vText;
  /// The title label ("Fire Rate", "Dual Shot").
  platform::Ref<platform::Text> titleText;
  /// Seconds of one slide of a moving gate; drawn at the first run.
  float speed = 0.0f;
  /// The pictures of a shooting-type gate; one of them is shown.
  platform::Ref<platform::Object> singleShotImage;
  platform::Ref<platform::Object> dualShotImage;
  platform::Ref<platform::Object> trippleShotImage;
  /// The frame parts and the see-through pane, coloured by the look.
  std::vector<platform::Ref<platform::MeshRenderer>> gateMeshes;
  platform::Ref<platform::MeshRenderer> transparentMesh;
  bool isMoving = false;
  /// The pair's holder: the GateParent of the gate's parent object.
  platform::Ref<GateParent> gateDady;

  static void describe(platform::TypeBuilder<Gate>& type);

  /// The gate's value for its type: the points of damage, range or fire rate,
  /// or the shooting type.
  [[nodiscard]] std::int32_t value() const noexcept;
  /// Sets up the labels, the picture and the look.
  void Init();
  void applyGreenMaterial();
  void applyRedMaterial();
  /// Starts sliding, `s` seconds a slide.
  void moveGate(float s);

  void onTrigger(platform::Collider& other) override;

 protected:
  void onFirstRun() override;

 private:
  [[nodiscard]] bool looksGreen() const noexcept;
  void applyChange() const;
  void showMessage() const;
  void traceTaken() const;
};

}  // namespace game
