#include "game/ingame/ingame_save.h"

#include "game/system/save_block_standin.h"

