#pragma once

#include "game/common/Tags.h"
#include "game/squad/Movement.h"
#include "platform/time/Clock.h"
