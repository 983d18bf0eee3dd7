#pragma once

// The scene core in one include, for game code and tests.

#include "platform/core/Assert.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Component.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/FieldDescription.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/Ref.h"
#include "platform/core/Scene.h"
#include "platform/core/Trace.h"
#include "platform/core/Transform.h"
