#include "game/game_standin_system.h"

#include "game/game_standin_log.h"

void ENE_SPE_OBJ_TBL::Release() { StandinLog("ENE_SPE_OBJ_TBL::Release"); }
void ENE_SPE_OBJ_TBL::StopAll() { StandinLog("ENE_SPE_OBJ_TBL::StopAll"); }
ENE_SPE_OBJ_TBL* GetEneSpeObjTbl() {
    static ENE_SPE_OBJ_TBL table;
    return &table;
}


void StoryMapRelease() {}

void Vantor_AssistsFrame() {}

void Vantor_EventsFrame() {}
