#pragma once

#include <SDL2/SDL.h>

#include "app/App.h"
#include "game/shooting/Bullet.h"
