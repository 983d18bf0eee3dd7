#pragma once

// The render module in one include, and its registration with scene data.

#include "platform/render/Animator.h"
#include "platform/render/BuiltinMeshes.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleEmitter.h"
#include "platform/render/TextLabel.h"
#include "platform/render/TrailRenderer.h"

namespace platform {

/// Makes MeshRenderer, SkinnedMeshRenderer, Camera, Light, Animator,
/// TrailRenderer, ParticleEmitter and TextLabel known to scene data by those names.
void registerRenderComponents();

}  // namespace platform
