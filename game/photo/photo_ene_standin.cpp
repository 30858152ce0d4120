#include "game/photo/photo_ene_standin.h"

#include "game/enemy/enemy.h"
#include "game/game_standin_log.h"
#include "game/photo/photo_mode.h"
#include "game/system/sys_wrk.h"





// The hand-print overlay: loading counted, readiness from the stand-in
// query "PHOTO_MODE_WRK::TegataIsReady" (1 unless set).
void PHOTO_MODE_WRK::TegataLoad() { StandinLog("PHOTO_MODE_WRK::TegataLoad"); }
int PHOTO_MODE_WRK::TegataIsReady() { return StandinQuery("PHOTO_MODE_WRK::TegataIsReady", 1); }
void PHOTO_MODE_WRK::TegataRelease() { StandinLog("PHOTO_MODE_WRK::TegataRelease"); }



PHOTO_ENE_DISP* GetPhotoEneDisp() {
    static PHOTO_ENE_DISP disp;
    return &disp;
}

void PhotoChargeFadeIn() { GetPhotoEneDisp()->charge_fade = 1; }
void PhotoChargeFadeOut() { GetPhotoEneDisp()->charge_fade = -1; }
int PhotoChargerIsReady() { return StandinQuery("PhotoChargerIsReady", 1); }
