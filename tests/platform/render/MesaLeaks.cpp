#include "support/MesaLeaks.h"
