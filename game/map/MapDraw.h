// Room scene drawing and room set-up: the room model and light sets built
// when a load completes, the placements of a room's position file registered
// when it is shown and deleted when it is hidden or emptied, the resident
// rooms drawn each frame with their lights, then the player's shadow, the
// player and the companions; and the light set to use for a room or room
// buffer. Game thread only.
#pragma once

#include <cstdint>

#include "game/graph3d/gra3dLight.h"

struct MAP_ROOM_DAT;

// Bank 0 of buffer 0, bank 0 of buffer 1, bank 1 of buffer 0, bank 1 of
// buffer 1 (index bank x 2 + buffer). Bank 0: the room's lights in the
// world; bank 1: the lights applied when the room was last drawn.
extern GRA3DLIGHTDATA map_draw_light[4];
extern GRA3DLIGHTDATA* map_draw_prelight[2];
extern int32_t map_draw_flashlight_only;
extern int32_t map_chars_drawn;
extern const float map_room_rot[4];

int MapDrawAll();
void MapDrawRooms(uint32_t draw_flags);
void MapDrawChars(uint32_t draw_flags);
void MapDrawInit();
int MapDrawInitRoom(MAP_ROOM_DAT* rec);
int MapDrawRoomObjRegist(MAP_ROOM_DAT* rec);
void MapDrawDeleteNoDraw(MAP_ROOM_DAT* rec);
void MapDrawDeleteRoom(MAP_ROOM_DAT* rec);
// Releases the room model, its collision leaving the movement set.
void MapDrawReleaseRoomModel(MAP_ROOM_DAT* rec);
void MapDrawRelease();

GRA3DLIGHTDATA* MapDrawGetLightPtr4BuffBank(int buffer, int bank);
GRA3DLIGHTDATA* MapDrawGetLightPtr4BuffID(int buffer, int bank);
GRA3DLIGHTDATA* MapDrawGetLightPtr(int room, int bank);
GRA3DLIGHTDATA* MapDrawGetLightPtrDoor(int room, int bank);
void MapDrawPreLight(GRA3DLIGHTDATA* set);
void MapDrawLightReset();
void MapDrawEnableFlashlightOnly(int on);
int MapDrawIsEnableFlashlightOnly();
int MapDrawPrelightRoom(int buffer, int clear);

// The rotation in radians of a position entry's rotation in degrees: x,
// 360 - y, z, each brought into -180..180 first.
void MapDrawEntryRot(float* out, const float* degrees);
