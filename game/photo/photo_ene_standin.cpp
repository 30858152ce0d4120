/*
 * Keeps the charge display's last fade request, 1 for in and -1 for out, in one shared static
 * record.
 */
#include "game/photo/photo_ene_standin.h"

#include "game/enemy/enemy.h"
#include "game/game_standin_log.h"
#include "game/photo/photo_mode.h"
#include "game/system/sys_wrk.h"








PHOTO_ENE_DISP* GetPhotoEneDisp() {
    static PHOTO_ENE_DISP disp;
    return &disp;
}

void PhotoChargeFadeIn() { GetPhotoEneDisp()->charge_fade = 1; }
void PhotoChargeFadeOut() { GetPhotoEneDisp()->charge_fade = -1; }
