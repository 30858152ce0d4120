/*
 * Resets a ghost's rate factors and rebuilds its frame step from them; requesting a temporary rate
 * leaves the stored frame step untouched.
 */
#include "game/enemy/ene_step.h"

#include "game/enemy/ene_mahi.h"
#include "game/photo/photo_mode.h"
#include "game/player/plyr_gauge.h"

float EneDmgRate() { return PlyrGaugeDmgRate(GetAlbumSaveDisp()); }

void EneStepReset(ENE_WRK* wrk, uint32_t what) {
    if (what & ENE_STEP_RATE) {
        wrk->step_rate = 1.0f;
        wrk->step_time = 0;
    }
    if (what & ENE_STEP_MAHI) {
        EneMahiEnd(wrk, 0, 1);
        EneMahiEnd(wrk, 1, 1);
        EneMahiEnd(wrk, 2, 1);
        wrk->mahi_rate = 1.0f;
    }
    // Rebuilt whatever the mask, so 0 merely refreshes it: rates 0.5, 1 and 1 with factor 1 give
    // 0.5.
    wrk->frame_step = wrk->step_rate * wrk->step_rate2 * wrk->mahi_rate * EneDmgRate();
}

void EneSetStepReq(ENE_WRK* wrk, int16_t frames, float rate) {
    wrk->step_time = frames;
    wrk->step_rate = rate;
}
