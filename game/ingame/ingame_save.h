// Saved records of in-game play: items, events, doors, furniture and areas,
// and the event hooks around packing and unpacking a play file. Until those
// modules are in place the blocks are zero-filled records of the saved sizes
// and the hooks do nothing.
#pragma once

int ItemSaveGet(void** out);                // 414 bytes
int EvChangeCtrlSaveGet(void** out);        // 360 bytes
int EvGhostTblSaveGet(void** out);          // 5040 bytes
int EvExeCtrlSaveGet(void** out);           // 4800 bytes
int EvCtrlCenterSaveGet(void** out);        // 7200 bytes
int ev_seSetSave(void** out);               // 2400 bytes
int EvTimerCtrlSaveGet(void** out);         // 484 bytes
int EvWrkSaveGet(void** out);               // 7136 bytes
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
int EvPriCtrlSaveGet(void** out);           // 3604 bytes
int EvQueueSaveGet(void** out);             // 200 bytes

// The current map area: the first word of the area record.
int MapAreaNoGet(void);

// Store the event slots into their blocks before a play file is packed,
// restore them after, and rebuild them from a freshly unpacked play file.
void EventEnd(void);
void EventAfterSave(void);
void EventAfterLoad(void);
// The event data mode; 2 selects the second event script file.
int EventGetMode(void);
