#include "game/game_standin_system.h"

#include "game/system/gphase.h"

void MAP_SKY_DATA::Init() {}
void MAP_SKY_DATA::Release() {}
void MAP_SKY::Init() {}
void MAP_SKY::Reset() {}
MAP_SKY_DATA* GetMapSkyData() {
    static MAP_SKY_DATA data;
    return &data;
}
MAP_SKY* GetMapSky() {
    static MAP_SKY sky;
    return &sky;
}
void foot_seRelease() {}
void MarkDatLoadAll() {}

void EndMovie() {}
void MovieResetPlaying() {}
void MovieReqInit() {}
void ev_seRelease() {}
void CBgSe::StopAll() {}
CBgSe* GetLayoutSeWrk() {
    static CBgSe se;
    return &se;
}
void FurnSaveFree() {}
bool IsPauseEnable() { return false; }
void PlayTimeCount() {}
void SceneVolDataLoadReq() {}
void SceneVolDataApply() {}
void SceneVolDataFree() {}
void SndVolume0MuteReset() {}
void TitleStartFlagClear() {}
void TitleMenuItemOpenInit() {}

void ENE_SPE_OBJ_TBL::Release() {}
ENE_SPE_OBJ_TBL* GetEneSpeObjTbl() {
    static ENE_SPE_OBJ_TBL table;
    return &table;
}

void ScreenEffectDataLoadReq() {}
void ScreenEffectDataSetup() {}
void ScreenEffectDataFree() {}

void StoryMapRelease() {}
bool IsMenuEnable() { return false; }
bool IsMapEnable() { return false; }
bool MemoMenuIsEnable(int) { return false; }

void TitleMovieFlagClear() {}
void TitleMenuFlagSet() {}
void Vantor_AssistsFrame() {}
int init_LangSel_Main() { return 1; }
int one_LangSel_Main() {
    GetGPhaseCtrl()->SetNext(3, 0);
    return 1;
}
int end_LangSel_Main() { return 1; }

void Vantor_WarpFrame() {}
void Vantor_EventsFrame() {}
