// The room glow: the 32-byte glow record each of the two room buffers brings
// along (plus an all-zero default), the glow's own record that scenes fix,
// and the per-frame draw of the type-16 slot, which hands the renderer one
// glow request (the console's off-screen passes show nothing here).
#pragma once

#include <cstdint>

struct EFFECT_CONT;
struct VantorRoomGlow;

// One room's glow data: the usual set and the one for the other view.
struct ROOM_GLOW_DAT {
    int32_t col[2][3];
    int32_t strength[2];
};
static_assert(sizeof(ROOM_GLOW_DAT) == 32);

// The glow's own record.
struct ROOM_GLOW {
    int32_t r, g, b;
    int32_t strength;
    uint8_t brightness;
    int32_t fixed;  // 1: this record's colour instead of the room data
    int32_t area;   // -1 before the first frame
};
extern ROOM_GLOW room_glow;

void RoomGlowInit();
void RoomGlowRelease();
// Index 0 or 1: copies 32 bytes from data, or the default when none.
void RoomGlowDatSet(int index, const void* data);
// The record of index 0 or 1, else the default.
const ROOM_GLOW_DAT* RoomGlowDatGet(int index);
void RoomGlowDatClear(int index);
int RoomGlowDatSize();
const ROOM_GLOW_DAT* RoomGlowDatDefault();

void EffRoomGlowInit();
void EffRoomGlowSetFixed(int fixed);
void EffRoomGlowClear();
void EffRoomGlowSet(int r, int g, int b, int strength, int brightness);
// The renderer's glow request of this frame (the area follows the player
// unless the event camera cuts in phase 34); 0 when nothing glows.
int EffRoomGlowRequest(VantorRoomGlow* q);
// The type-16 slot's draw.
void SetRoomGlow(EFFECT_CONT* slot);
