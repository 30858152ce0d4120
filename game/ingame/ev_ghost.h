// The event ghost tables: for each of the 60 areas up to seven ghosts that
// events placed there, saved whole; and the current set, a copy of the
// current area's list. When the current room changes, the ghosts of the old
// set that the new one does not list are released and the new ones loaded.
// Area numbers outside 0..59 are refused: registering, deleting and asking
// change nothing and find nothing, and such an area has an empty set. Game
// thread only.
#pragma once

#include <cstdint>

constexpr int EV_GHOST_AREA_NUM = 60;
constexpr int EV_GHOST_TBL_NUM = 7;

struct EV_GHOST_TBL {
    int32_t kind;
    int32_t id;     // -1 ends the list
    int32_t flags;  // bit 0: preload, the area change waits for it to load
};
static_assert(sizeof(EV_GHOST_TBL) == 12);

constexpr int32_t EV_GHOST_PRELOAD = 1;

extern EV_GHOST_TBL ev_ghost_tbl[EV_GHOST_AREA_NUM][EV_GHOST_TBL_NUM];
extern EV_GHOST_TBL ev_ghost_ctrl[EV_GHOST_TBL_NUM];

// Every id -1; kinds and flags stay.
void EvGhostTblInit();
int EvGhostTblSaveGet(void** out);  // 5040 bytes
// Into the first free entry; nothing when all seven are used.
void EvGhostTblRegist(int area, int kind, int id, int flags);
// The first entry of that kind and id goes; the later ones move up.
void EvGhostTblDelete(int area, int kind, int id);
int EvGhostTblExist(int area, int kind, int id);
void EvGhostAreaChange(int area);
// 0 while a preloaded ghost at the head of the current set still loads.
int EvGhostPreloadIsEnd();
// Releases the current set and empties it.
void EvGhostCtrlReleaseAll();
