/*
 * Moves the bones of skinned meshes by formulas of time. Enabling gathers the skinned renderers of
 * the object and those below it, and each frame advances the clock and writes their bone matrices
 * afresh. The state name is looked up at each pose, so one assigned straight to the field shows at
 * the next pose, without restarting the clock.
 */
#include "platform/render/Animator.h"

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <numbers>

#include "platform/core/Object.h"
#include "platform/render/MeshRenderer.h"

namespace platform {

namespace {

constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;

enum class State { Idle, Run, Flap, Unknown };

State stateOf(std::string_view name) noexcept {
  if (name == "idle") {
    return State::Idle;
  }
  if (name == "run") {
    return State::Run;
  }
  if (name == "flap") {
    return State::Flap;
  }
  return State::Unknown;
}

// One bone's motion at a moment: Euler degrees about its pivot and a shift.
struct BoneMotion {
  Vec3 degrees{0.0f};
  Vec3 shift{0.0f};
};

BoneMotion motion(State state, std::string_view bone, float t) {
  BoneMotion m;
  if (state == State::Flap) {
    // At a quarter of a beat (t about 0.078) the sine is 1: the left wing is turned -40 degrees,
    // which lifts it, and the body is 0.05 down.
    const float beat = std::sin(t * kTwoPi * 3.2f);
    if (bone == "body") {
      m.shift.y = -0.05f * beat;  // the body dips as the wings come up
    } else if (bone == "wingL") {
      m.degrees.z = -40.0f * beat;
    } else if (bone == "wingR") {
      m.degrees.z = 40.0f * beat;
    }
    return m;
  }
  if (state == State::Run) {
    const float stride = std::sin(t * kTwoPi * 2.2f);
    if (bone == "body") {
      m.degrees.x = 8.0f;  // leaning into the run
      // The absolute value lifts the body twice in each leg cycle, once for either leg's swing.
      m.shift.y = 0.035f * std::abs(stride);
    } else if (bone == "head") {
      m.degrees.x = -6.0f;
    } else if (bone == "legL") {
      m.degrees.x = -38.0f * stride;  // negative pitch swings a hanging limb forward
    } else if (bone == "legR") {
      m.degrees.x = 38.0f * stride;
    } else if (bone == "armL") {
      m.degrees.x = 32.0f * stride;
    } else if (bone == "armR") {
      m.degrees.x = -25.0f - 12.0f * stride;  // holds the blaster forward
    }
  } else {
    // Unknown lands here too, so an unrecognised name in the field breathes like idle.
    const float breath = std::sin(t * kTwoPi * 0.45f);
    if (bone == "body") {
      m.shift.y = 0.008f * breath;
    } else if (bone == "head") {
      m.degrees.x = 2.0f * breath;
    } else if (bone == "armL") {
      m.degrees.z = -3.0f - 2.0f * breath;
    } else if (bone == "armR") {
      m.degrees.x = -12.0f;
      m.degrees.z = 3.0f + 2.0f * breath;
    }
  }
  return m;
}

}  // namespace

void Animator::describe(TypeBuilder<Animator>& type) {
  type.field("state", &Animator::state);
  type.field("speed", &Animator::speed);
}

bool Animator::knowsState(std::string_view stateName) noexcept {
  return stateOf(stateName) != State::Unknown;
}

bool Animator::play(std::string_view stateName) {
  if (!knowsState(stateName)) {
    return false;
  }
  if (state != stateName) {
    state.assign(stateName);
  }
  // Playing the current state again restarts it as well.
  time_ = 0.0f;
  if (isLive()) {
    pose();
  }
  return true;
}

void Animator::onEnable() {
  findTargets();
  pose();
}

void Animator::onFrame() {
  time_ += deltaTime() * speed;
  pose();
}

void Animator::findTargets() {
  scratch_.clear();
  object().getComponentsInChildren(scratch_, true);
  targets_.clear();
  for (SkinnedMeshRenderer* renderer : scratch_) {
    targets_.emplace_back(renderer);
  }
}

void Animator::pose() {
  const State current = stateOf(state);
  for (const Ref<SkinnedMeshRenderer>& ref : targets_) {
    SkinnedMeshRenderer* renderer = ref.get();
    if (renderer == nullptr || renderer->mesh == nullptr) {
      continue;
    }
    const auto bones = renderer->mesh->bones();
    for (std::size_t i = 0; i < bones.size(); ++i) {
      const MeshBone& bone = bones[i];
      const BoneMotion m = motion(current, bone.name, time_);
      // Read from the right: the pivot goes to the origin, the turn is made, then the pivot goes
      // back with the shift added.
      Mat4 local = glm::translate(Mat4(1.0f), bone.pivot + m.shift) *
                   glm::mat4_cast(eulerToQuat(m.degrees)) * glm::translate(Mat4(1.0f), -bone.pivot);
      // The parent's matrix must already be this pose's, so a mesh has to list parents before
      // their children.
      if (bone.parent >= 0) {
        local = renderer->bonePose[static_cast<std::size_t>(bone.parent)] * local;
      }
      renderer->bonePose[i] = local;
    }
  }
}

}  // namespace platform
