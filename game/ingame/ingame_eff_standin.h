// Stand-in for what the effects read of the in-game work that it does not
// hold yet: the screen-saver selector byte (bit 0 clear picks screen-saver
// file 1, set picks file 0). The in-game unit that owns the byte replaces
// this file (both together fail the link).
#pragma once

#include <cstdint>

// Stand-in: the query of the same name, 0 unless set.
uint8_t IngameWrkGetScrSaverSel();
