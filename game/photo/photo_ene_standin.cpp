#include "game/photo/photo_ene_standin.h"

#include "game/enemy/enemy.h"
#include "game/game_standin_log.h"
#include "game/photo/photo_hud_standin.h"
#include "game/system/sys_wrk.h"



PHOTO_ENE_MARK* GetPhotoEneMark() {
    static PHOTO_ENE_MARK marks;
    return &marks;
}


// The hand-print overlay: loading counted, readiness from the stand-in
// query "PHOTO_MODE_WRK::TegataIsReady" (1 unless set).
void PHOTO_MODE_WRK::TegataLoad() { StandinLog("PHOTO_MODE_WRK::TegataLoad"); }
int PHOTO_MODE_WRK::TegataIsReady() { return StandinQuery("PHOTO_MODE_WRK::TegataIsReady", 1); }
void PHOTO_MODE_WRK::TegataRelease() { StandinLog("PHOTO_MODE_WRK::TegataRelease"); }

int PHOTO_MODE_WRK::GetMode() { return StandinQuery("PHOTO_MODE_WRK::GetMode", 0); }


PHOTO_ENE_DISP* GetPhotoEneDisp() {
    static PHOTO_ENE_DISP disp;
    return &disp;
}

namespace {
void ShotBit(int bit, int on) {
    uint8_t& b = GetPhotoEneDisp()->shot_state;
    b = on ? (b | (1u << bit)) : (b & ~(1u << bit));
}
}  // namespace

void PhotoWrk180SetBit1(int on) { ShotBit(1, on); }
void PhotoWrk180SetBit2(int on) { ShotBit(2, on); }
void PhotoWrk180SetBit5(int on) { ShotBit(5, on); }
void PhotoChargeFadeIn() { GetPhotoEneDisp()->charge_fade = 1; }
void PhotoChargeFadeOut() { GetPhotoEneDisp()->charge_fade = -1; }
int PhotoChargerIsReady() { return StandinQuery("PhotoChargerIsReady", 1); }
void FilamentSetBattle(float rate) { GetPhotoEneDisp()->battle_glow = rate; }
void FilamentSetAuto(float rate) { GetPhotoEneDisp()->auto_glow = rate; }
void PhotoGage4bcSet(float value) { GetPhotoEneDisp()->gauge = value; }
void PhotoGage4bcSetNow(float value) {
    GetPhotoEneDisp()->gauge_now = value;
    ++GetPhotoEneDisp()->gauge_now_sets;
}
