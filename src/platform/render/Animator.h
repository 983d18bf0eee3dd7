#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace platform {

class SkinnedMeshRenderer;

/// Plays a figure's motion by state name on the skinned renderers of its
/// object and the objects below it. The states are made in code and move the
/// bones the shooter figure has (body, head, armL, armR, legL, legR):
///   "idle"  standing, breathing lightly
///   "run"   running in place: legs and arms swing, the body bobs and leans
/// and one for the bat figure's bones (body, wingL, wingR):
///   "flap"  the wings beat about three times a second, the body bobbing
/// A disabled animator holds its pose.
class Animator final : public Behaviour {
  SR_COMPONENT(Animator, Behaviour)

 public:
  /// Room for a figure's renderers from the start, so that an animator made
  /// ahead of time and first enabled in the middle of play allocates nothing.
  Animator() {
    constexpr std::size_t kRenderers = 4;
    targets_.reserve(kRenderers);
    scratch_.reserve(kRenderers);
  }

  static void describe(TypeBuilder<Animator>& type);

  /// The state played when the animator first runs.
  std::string state = "idle";
  /// Playback speed; 1 is the motion's own pace.
  float speed = 1.0f;

  /// Switches to a state at once, from its start. False (and nothing changes)
  /// for a state the animator does not know.
  bool play(std::string_view stateName);
  [[nodiscard]] const std::string& currentState() const noexcept { return state; }
  /// Seconds into the current state, scaled by speed.
  [[nodiscard]] float stateTime() const noexcept { return time_; }

  [[nodiscard]] static bool knowsState(std::string_view stateName) noexcept;

 protected:
  void onEnable() override;
  void onFrame() override;

 private:
  void findTargets();
  void pose();

  std::vector<Ref<SkinnedMeshRenderer>> targets_;
  std::vector<SkinnedMeshRenderer*> scratch_;
  float time_ = 0.0f;
};

}  // namespace platform
