// Stand-ins for what the ghosts use of in-game play until those parts are
// built: the event ghost table of an area. Each keeps
// the name and signature of the real call, logs it to the stand-in log and
// answers from its stand-in query; the units that own them replace this file
// (both together fail the link).
#pragma once

#include <cstdint>

struct ENE_WRK;

// Not 0 when the ghost is in the area's event ghost table (stand-in query
// "EvGhostTblExist", 0 unless set).
int EvGhostTblExist(int area, uint8_t kind, int id);
