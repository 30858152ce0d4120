// Saved records of the map, the rooms and the 2D map: the modules whose
// blocks the saves gather.
#pragma once

#include "game/map/MapLBuff.h"   // MapLBuffSaveGet, MapLightRegSaveGet: walls 10240 bytes, lights 768 bytes
#include "game/map/MapSnap.h"    // MapSnapSaveGet: the room table, 2048 bytes
#include "game/map/MarkEvent.h"  // MarkEventFlagSaveGet: event mark flags, 16 bytes
#include "game/map/map_bgm.h"    // map_bgmSetSave: area music, 508 bytes
