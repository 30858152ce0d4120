#include "game/game_standin_system.h"

#include "game/system/gphase.h"

#define WEAK __attribute__((weak))

WEAK void MAP_SKY_DATA::Init() {}
WEAK void MAP_SKY_DATA::Release() {}
WEAK void MAP_SKY::Init() {}
WEAK void MAP_SKY::Reset() {}
WEAK MAP_SKY_DATA* GetMapSkyData() {
    static MAP_SKY_DATA data;
    return &data;
}
WEAK MAP_SKY* GetMapSky() {
    static MAP_SKY sky;
    return &sky;
}
WEAK void foot_seRelease() {}
WEAK void MapDrawRelease() {}
WEAK void MapObjReleaseAll() {}
WEAK void MarkDatLoadAll() {}

WEAK void EndMovie() {}
WEAK void MovieResetPlaying() {}
WEAK void MovieReqInit() {}
WEAK void ev_seRelease() {}
WEAK void CBgSe::StopAll() {}
WEAK CBgSe* GetLayoutSeWrk() {
    static CBgSe se;
    return &se;
}
WEAK void FurnSaveFree() {}
WEAK bool IsPauseEnable() { return false; }
WEAK void PlayTimeCount() {}
WEAK void SceneVolDataLoadReq() {}
WEAK void SceneVolDataApply() {}
WEAK void SceneVolDataFree() {}
WEAK void SndVolume0MuteReset() {}
WEAK void TitleStartFlagClear() {}
WEAK void TitleMenuItemOpenInit() {}

WEAK void ENE_SPE_OBJ_TBL::Release() {}
WEAK ENE_SPE_OBJ_TBL* GetEneSpeObjTbl() {
    static ENE_SPE_OBJ_TBL table;
    return &table;
}

WEAK void ScreenEffectDataLoadReq() {}
WEAK void ScreenEffectDataSetup() {}
WEAK void ScreenEffectDataFree() {}

WEAK void StoryMapRelease() {}
WEAK bool IsMenuEnable() { return false; }
WEAK bool IsMapEnable() { return false; }
WEAK bool MemoMenuIsEnable(int) { return false; }

WEAK void TitleMovieFlagClear() {}
WEAK void TitleMenuFlagSet() {}
WEAK void Vantor_AssistsFrame() {}
WEAK int init_LangSel_Main() { return 1; }
WEAK int one_LangSel_Main() {
    GetGPhaseCtrl()->SetNext(3, 0);
    return 1;
}
WEAK int end_LangSel_Main() { return 1; }

WEAK void Vantor_WarpFrame() {}
WEAK void Vantor_EventsFrame() {}
