// The game program's leak-checker suppressions for the GL driver's own memory.
#include "platform/render/gl/MesaLeaks.h"
