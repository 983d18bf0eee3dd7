#include "platform/render/gl/MesaLeaks.h"
