#include "game/ingame/ingame_save.h"


