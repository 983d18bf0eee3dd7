#pragma once

// Core depends on nothing: time is only its tests'.
#include "game/squad/Keeps.h"
#include "platform/core/Fine.h"
#include "platform/time/Clock.h"
