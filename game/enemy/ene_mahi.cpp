/*
 * Starts and ends the three paralysis states of a ghost. Each request goes through Start, which
 * writes the timer, flag bit, stamp and light colour together, and each end goes through
 * EneMahiEnd, which clears all of these but the colour. The colour is one field shared by the
 * states, so the latest request decides it.
 */
#include "game/enemy/ene_mahi.h"

#include "game/effect/ingame_effect.h"
#include "game/enemy/ene_dat.h"
#include "game/enemy/ene_link.h"
#include "game/enemy/ene_slot.h"
#include "game/player/player.h"
#include "game/player/plyr_wrk.h"
#include "game/player/plyr_dmg.h"
#include "game/player/plyr_sight.h"
#include "game/system/sys_wrk.h"

namespace {

struct MahiLook {
    float col[3];
    int particles;
};
constexpr MahiLook kLook[3] = {{{1.0f, 0.95f, 0.0f}, 4}, {{1.0f, 0.6f, 0.85f}, 0}, {{0.1f, 0.82f, 1.0f}, 2}};

void Start(ENE_WRK* wrk, int state, float frames) {
    // The fraction is cut off: 90.7 frames become 90.
    wrk->mahi_time[state] = static_cast<int16_t>(frames);
    wrk->flags |= 1ull << state;
    wrk->mahi_stamp[state] = static_cast<uint32_t>(GetSysWrk()->frame_count);
    SetEneMahiMode(wrk, kLook[state].col[0], kLook[state].col[1], kLook[state].col[2]);
}

}  // namespace

void EneMahi0Req(ENE_WRK* wrk, float frames) { Start(wrk, 0, frames); }

void EneMahi1Req(ENE_WRK* wrk, int16_t frames, float rate) {
    wrk->mahi1_rate = rate;
    Start(wrk, 1, frames);
}

void EneMahi2Req(ENE_WRK* wrk, float frames) { Start(wrk, 2, frames); }

void EneMahiEnd(ENE_WRK* wrk, int state, int effect) {
    const uint64_t bit = 1ull << state;
    // Nothing to end: returning here keeps a repeated end from replaying the particles and the
    // sound.
    if (wrk->mahi_time[state] <= 0 && !(wrk->flags & bit)) return;
    wrk->mahi_stamp[state] = 0;
    wrk->mahi_time[state] = 0;
    if (wrk->alpha != 0 && effect != 0) {
        IgEffectEffectEndParticleReq(wrk->body_pos, kLook[state].particles);
        // State 1 asks for 0 particles, yet the sound plays for it as well.
        PlyrSePlay(PlyrGetCurWrk(), 9, 100, 4096);
    }
    wrk->flags &= ~bit;
}

void EneMahi0End(ENE_WRK* wrk, int effect) { EneMahiEnd(wrk, 0, effect); }
void EneMahi1End(ENE_WRK* wrk, int effect) { EneMahiEnd(wrk, 1, effect); }
void EneMahi2End(ENE_WRK* wrk, int effect) { EneMahiEnd(wrk, 2, effect); }

void EneMahiAllEnd(ENE_WRK* wrk) {
    if (wrk->kind == 2 || wrk->dat == nullptr) return;
    for (int s = 0; s < 3; ++s) EneMahiEnd(wrk, s, 0);
    for (int i = 0; i < ENE_LINK_NUM; ++i) {
        ENE_WRK* linked = EneLinkAt(wrk, i);
        // Links of the linked ghosts are not followed, so two ghosts that list each other cause no
        // loop.
        if (linked == nullptr || linked->state != 3) continue;
        for (int s = 0; s < 3; ++s) EneMahiEnd(linked, s, 0);
    }
}

void SetEneMahiMode(ENE_WRK* wrk, float r, float g, float b) {
    wrk->mahi_color[0] = r;
    wrk->mahi_color[1] = g;
    wrk->mahi_color[2] = b;
    wrk->mahi_color[3] = 0.0f;
}

void EneMahiModeDefault(ENE_WRK* wrk) {
    if (wrk->eff_prm == nullptr) {
        SetEneMahiMode(wrk, 0.0f, 0.0f, 0.0f);
        return;
    }
    // A record byte of 8 becomes 0.8.
    SetEneMahiMode(wrk, wrk->eff_prm[1] / 10.0f, wrk->eff_prm[2] / 10.0f, wrk->eff_prm[3] / 10.0f);
}
