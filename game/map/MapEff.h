// Map effects: up to 128 effects placed by the rooms' position files and by
// the furniture save rows (candle and blue fires, lamps, drips, lanterns and
// other room effects), created through the effect requests with a map put
// for the kinds drawn in the room scene, and created or removed as the
// furniture visibility changes. Game thread only.
#pragma once

#include <cstdint>

struct MAP_PUT;
struct FURN_SAVE_ROW;

constexpr int MAP_EFF_NUM = 128;

struct MAP_EFF {
    int32_t slot;
    int32_t buffer;  // -1 free
    int32_t kind;
    int32_t event;
    void* put;  // MAP_PUT*, or the effect's handle for kinds 500-502
    FURN_SAVE_ROW* row;
    float pos[4];
    float rot[4];
    int32_t created;  // whether the effect exists now, whatever its kind
};

extern MAP_EFF map_eff[MAP_EFF_NUM];

void MapEffResetAll();
void MapEffRegist(int buffer, int kind, const float* pos, const float* rot, int event);
void MapEffRoomRegist(int buffer);
void MapEffVisibleUpdate();
void MapEffRoomDelete(int buffer);
void MapEffDeleteAll();
void MapEffBlazeUp(int room, int event);
void MapEffDrawFire(MAP_PUT* put, uint32_t flags);
void MapEffDrawLamp(MAP_PUT* put, uint32_t flags);
// The lamp entry of the player's look-at (look kind 8): the nearest shown
// lamp in sight; 1 when it is taken as the target.
int MapEffPlyrLook();
