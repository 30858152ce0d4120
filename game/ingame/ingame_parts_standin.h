// Stand-ins for what the play cycle calls of in-game units that are not
// built yet, grouped by the work that will bring them. Each keeps the name
// and signature of the real call, logs the call to the stand-in log and does
// the least its callers need. The units that own them replace this file
// (both together fail the link).
#pragma once

#include <cstdint>

// Events: what the event system starts, releases and asks of the event
// units that are not built yet (event sounds, chapter title, messages and
// choices, dream-world player, event streams and effects, event ghosts,
// reward queues), and what its conditions ask of items, doors and the
// telephone. Queries answer their stand-in value unless a test sets it
// (StandinQuerySet with the function's name).
void EventLoadRestore();
void ev_seInit();
void EvChapterInit();
void EvChapterRelease();
void EvMsgCtrlInit();
void EvMsgCtrlRelease();
void EvDreamPlayerInit();
// The dream-world player setting, 8 bytes: the character used in the dream
// world (an int, 0..2), then 4 reserved bytes. The map reads its second byte
// as the mark of the room 33 special event.
uint8_t* GetEvDreamPlayerWrk();
void EvSoundCtrlInit();
void EvStreamCtrlInit();
void EvEffCtrlInit();
void EvSaveStreamInit();
void EvSaveEffDitherInit();
void EvSaveScreenEffectInit();
void EvGhostTblInit();
// The choice picked in the last message choice. Stand-in: 0.
int EvMsgChoiceGet();
// Stream number preloaded in an event stream slot. Stand-in: 0.
int EvStreamIsPreload(int number);
// Reward queue status of an entry: 1 not queued, 2 done, 3 queued.
// Stand-in: 1.
int EvQueueGetStatus(int queue, int entry);
// Item i held at least n times by the current character (i above 68: n at
// most 0). Stand-in: 0 items held.
int ItemUsePossible(int item, int n);
// The door of the running door sequence. Stand-in: -1.
int MapDoorIdGet();
// Whether the telephone status shares a bit with the mask; whether a
// telephone talk runs. Stand-in: 0.
int TelStatusCheck(uint8_t mask);
int TelTalkIsExec();

// Items, doors and areas (the area number and side: map_area_standin.h).
void AllPlyrItemInit();
void AllPlyrItemNewGame();
void AllPlyrItemEnd();
void SoulListInit();
void DoorStatLoad();
void DoorStatClear();
void DoorStatApply();
void DoorStatFree();
void DoorStatEnd();
void MapDoorInit();
void MapDoorDelete();
void MapAreaDataAlloc();
void MapAreaDataLoad();
void MapAreaDataFree();
void FurnSaveAlloc();
void FurnSaveLoad();
void PlyrCheckAction(float angle, float* pos, int floor);
void PlyrCheckActionPhaseReq(float angle, float* pos, int floor);

// Scene data.
void SceneWrkClear();
void SceneWrkRelease();

// Story phases.
void NightChangeInit();
void NightChangeReq(int a, int b);
void MovieReqEnd();
struct FINDER_BANK_WRK {
    void Init();
};
FINDER_BANK_WRK* GetFinderBankWrk();

// Event commands for the player and the world.
void AreaChange(int a, int b);
void EvChapterDispMain();

// Event commands for messages, sounds and rewards; telephones.
void EvQueueInit();
void EvQueueReset();
void EvQueueEnd();
void EventMacroLoad_StreamInit();
void TelInit();
void TelTalkClear();
void TelLoadRestore();
void TelMain();
void TelTalkMain();
