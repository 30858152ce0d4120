#include "game/game_standin_system.h"

#include "game/game_standin_log.h"


void MAP_SKY_DATA::Init() {}
void MAP_SKY_DATA::Release() {}
void MAP_SKY::Init() { movie_file = -1; }
void MAP_SKY::Reset() { movie_file = -1; }
void MAP_SKY::MovieSet(int file, int, int, int, int, int) { movie_file = file; }
int MAP_SKY::MovieIsReady() { return 1; }
int MAP_SKY::MovieProc(int) { return 0; }
int MAP_SKY::MovieSendFrame() { return 0; }
void MAP_SKY::MovieStop() {}
int MAP_SKY::MovieIsNotStopping() { return 0; }
void MAP_SKY::MovieRestart() {}
MAP_SKY_DATA* GetMapSkyData() {
    static MAP_SKY_DATA data;
    return &data;
}
MAP_SKY* GetMapSky() {
    static MAP_SKY sky;
    return &sky;
}
void foot_seRelease() { StandinLog("foot_seRelease"); }

void EndMovie() {}
void MovieResetPlaying() {}
void MovieReqInit() { StandinLog("MovieReqInit"); }
void ev_seRelease() {}
void CBgSe::StopAll() { StandinLog("CBgSe::StopAll"); }
CBgSe* GetLayoutSeWrk() {
    static CBgSe se;
    return &se;
}
void FurnSaveFree() {}
bool IsPauseEnable() { return StandinQuery("IsPauseEnable", 0) != 0; }
void SceneVolDataLoadReq() {}
void SceneVolDataApply() {}
void SceneVolDataFree() {}

void ENE_SPE_OBJ_TBL::Release() { StandinLog("ENE_SPE_OBJ_TBL::Release"); }
ENE_SPE_OBJ_TBL* GetEneSpeObjTbl() {
    static ENE_SPE_OBJ_TBL table;
    return &table;
}

void ScreenEffectDataLoadReq() {}
void ScreenEffectDataSetup() {}
void ScreenEffectDataFree() {}

void StoryMapRelease() {}
bool IsMenuEnable() { return StandinQuery("IsMenuEnable", 0) != 0; }
bool IsMapEnable() { return StandinQuery("IsMapEnable", 0) != 0; }
bool MemoMenuIsEnable(int) { return false; }

void Vantor_AssistsFrame() {}

void Vantor_WarpFrame() {}
void Vantor_EventsFrame() {}
