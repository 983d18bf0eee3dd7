#pragma once

#include <memory>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"

namespace game {
class DataManager;
}

namespace game::gates {

// What upgrade gates and value gates do alike: their slide, their pulse and
// how they take their colours.

/// One slide of a moving gate takes between these many seconds.
inline constexpr float kSlideSecondsMin = 1.5f;
inline constexpr float kSlideSecondsMax = 2.25f;
/// A moving gate waits this long, drawn at random, before its first slide.
inline constexpr float kFirstWaitMin = 0.5f;
inline constexpr float kFirstWaitMax = 2.0f;
/// It rests this long at each end of its slide.
inline constexpr float kRestSeconds = 0.1f;
/// A taken gate swells by this much in x and y, then settles back.
inline constexpr float kPulseScale = 1.17f;
inline constexpr float kPulseTweenSeconds = 0.1f;
inline constexpr double kPulseHoldSeconds = 0.15;

/// A value in [minimum, maximum) from the level's shared generator, so that a
/// level's gates move the same way every time it is played; the minimum when
/// the scene has no level controller.
[[nodiscard]] float drawShared(float minimum, float maximum);

/// The seconds of one slide of a moving gate, drawn once at its first run.
[[nodiscard]] float drawSlideSeconds();

/// Starts the gate's slide, its routine "moveGateCo": it waits a random first
/// wait, then slides the gate's local x to its negative over `seconds` and
/// rests kRestSeconds at the end, without end. The slide's tween carries the
/// gate as its id, so that the gate's removal stops it.
void startSlide(platform::Behaviour& gate, float seconds);

/// Starts the gate's pulse, its routine "shakeScale": the gate's local x and y
/// swell by kPulseScale and come back.
void startPulse(platform::Behaviour& gate);

/// One of the game's materials, as the DataManager holds it.
using MaterialOf = std::shared_ptr<platform::Material> DataManager::*;

/// Gives every frame part the DataManager's `frameMaterial` and the pane its
/// `paneMaterial`; a scene without a DataManager keeps the gate as it is.
void paint(const std::vector<platform::Ref<platform::MeshRenderer>>& frame,
           const platform::Ref<platform::MeshRenderer>& pane, MaterialOf frameMaterial,
           MaterialOf paneMaterial);

}  // namespace game::gates
