// Stand-ins for what the play cycle calls of in-game units that are not
// built yet, grouped by the work that will bring them. Each keeps the name
// and signature of the real call, logs the call to the stand-in log and does
// the least its callers need. The units that own them replace this file
// (both together fail the link).
#pragma once

// Event engine.
void EventInit();
void EventDataLoad(int mode);
void EventRelease();
void EventLoadRestore();
void EventMain();
void EventOpenConditionClear();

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
