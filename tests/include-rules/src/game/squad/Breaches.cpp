// A source file may include another subsystem's header; a header may not.
#include "game/shooting/Bullet.h"
