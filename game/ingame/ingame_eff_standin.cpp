#include "game/ingame/ingame_eff_standin.h"

#include "game/game_standin_log.h"

uint8_t IngameWrkGetScrSaverSel() { return uint8_t(StandinQuery("IngameWrkGetScrSaverSel", 0)); }
