// Saved records of in-game play: items, events, doors, furniture and areas.
// The event system's own blocks and its hooks around packing and unpacking a
// play file are declared with it; the blocks of modules not in place yet are
// zero-filled records of the saved sizes.
#pragma once

#include "game/ingame/ev_change.h"
#include "game/ingame/ev_exe.h"
#include "game/ingame/ev_main.h"
#include "game/ingame/ev_open.h"

int ItemSaveGet(void** out);                // 414 bytes
int EvGhostTblSaveGet(void** out);          // 5040 bytes
int ev_seSetSave(void** out);               // 2400 bytes
int EvSaveStreamSaveGet(void** out);        // 96 bytes
int EvSaveScreenEffectSaveGet(void** out);  // 8 bytes
int EvSaveEffDitherSaveGet(void** out);     // 6 bytes
int EvDreamPlayerSaveGet(void** out);       // 8 bytes
int SoulListSaveGet(void** out);            // 434 bytes
int SoulListBonusSaveGet(void** out);       // 16 bytes
int FinderBankSaveGet(void** out);          // 16 bytes
int MapAreaGetSaveData(void** out);         // room and side, 8 bytes
int TelGetSaveData(void** out);             // 12 bytes
int NightStartPosGetSaveData(void** out);   // 20 bytes
int MapAreaDataGetSaveData(void** out);     // 2560 bytes
int FurnSaveSaveGet(void** out);            // 12288 bytes
int DoorStatSaveGet(void** out);            // 1028 bytes
int EvQueueSaveGet(void** out);             // 200 bytes

// The current map area: the first word of the area record.
int MapAreaNoGet(void);
