// Saved records of the map, the rooms and the 2D map. The blocks of map
// modules not in place yet are zero-filled records of the saved sizes.
#pragma once

#include "game/map/MapSnap.h"    // MapSnapSaveGet: the room table, 2048 bytes
#include "game/map/MarkEvent.h"  // MarkEventFlagSaveGet: event mark flags, 16 bytes
#include "game/map/map_bgm.h"    // map_bgmSetSave: area music, 508 bytes

int MapLBuffSaveGet(void** out);       // room light buffers, 10240 bytes
int MapLightRegSaveGet(void** out);    // registered lights, 768 bytes
