// Saved records of the map, the rooms and the 2D map. Until the map modules
// are in place their blocks are zero-filled records of the saved sizes.
#pragma once

#include "game/map/MapLBuff.h"  // the wall and light registration blocks

int map_bgmSetSave(void** out);        // area music, 508 bytes
int MapSnapSaveGet(void** out);        // the 2D map's room table, 2048 bytes
int MarkEventFlagSaveGet(void** out);  // event mark flags, 16 bytes

// The map number of the first room-table record with that room and place,
// or -1 when none matches (always -1 until the room table is in place).
int MapSnapGetNo(int room, int place);
