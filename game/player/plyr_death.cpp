// The death sequence of mode 7 by its steps, game over or revival.
#include "game/common/lock_tbl.h"
#include "game/2d/fade.h"
#include "game/effect/effect.h"
#include "game/enemy/ene_main.h"
#include "game/enemy/ene_alg.h"
#include "game/enemy/enemy.h"
#include "game/graph3d/char_model.h"
#include "game/graph3d/gra3d.h"
#include "game/graph3d/gra3dPrelight.h"
#include "game/ingame/ev_open.h"
#include "game/map/map_camera_approach.h"
#include "game/player/player.h"
#include "game/player/player_anime.h"
#include "game/player/player_internal.h"
#include "game/player/plyr_dmg.h"
#include "game/player/plyr_dmg_internal.h"
#include "game/ingame/tattoo_event.h"
#include "game/menu/gameover.h"
#include "game/enemy/ene_snd.h"

using namespace PlayerInternal;
using namespace PlyrDmgInternal;

// Shared by all the timed steps, so a step must leave it at 0, as After does, or at the head start
// the next one needs.
int32_t plyr_death_cnt = 0;

namespace {

constexpr int kLockEffects = 11, kLockRevive = 24;
constexpr int kDeathLocks[4] = {17, 18, 15, 16};

// True on the n-th call since the counter was last reset, which resets it.
bool After(int n) {
    // After(20) is false for counts 0 to 18 and true on the 20th call, when the count is 19.
    if (plyr_death_cnt++ < n - 1) return false;
    plyr_death_cnt = 0;
    return true;
}

void White(bool out, int frames) {
    if (out) FadeOutReq(128, 128, 128, uint32_t(frames));
    else FadeInReq(128, 128, 128, uint32_t(frames));
}

// Raises a lock count, so each call needs one EffectsOn: Finish makes it for a game over, step 16
// for a revival.
void EffectsOff() {
    LockTblInc(kLockEffects);
    eff_wrk.effects_on = 0;
}

void EffectsOn() {
    eff_wrk.effects_on = 1;
    LockTblDec(kLockEffects);
}

void DeadCamera(PLYR_WRK& w) {
    EndPlyrApproachCameraCtrl();
    ReqPlyrDeadCameraCtrl(8, 20, 40, w.pos, w.rot);
}

// Moves the holding ghost by the player's own movement, which keeps the pair together while the
// animation carries her along.
void GhostFollows(const PLYR_WRK& w) {
    if (ENE_WRK* g = HoldGhost())
        for (int k = 0; k < 3; ++k) g->pos[k] += w.move_delta[k];
}

// The revive lock chooses between the two endings. Both give back the locks taken in
// PlyrDeathStart, but a revival leaves the effects off until step 16 on the next call. Step 15 has
// no case in PlyrDeathCtrl, so the sequence rests there after a game over.
int Finish(PLYR_WRK& w) {
    EndPlyrApproachCameraCtrl();
    if (IsLockTblOn(kLockRevive)) {
        PlyrHpRestore();
        SetPlyrAnime(0, 255, 255, 255, 0, 0.0f);
        w.death_step = 16;
    } else {
        SetOpenCondSwitch(1);
        EffectsOn();
        GameOverReq();
        w.death_step = 15;
    }
    for (int l : kDeathLocks) LockTblDec(l);
    return 1;
}

}  // namespace

// PlyrDamage enters at step 1 normally, 4 for hold kind 13 and 17 from the crawl. The locks raised
// here are lowered in Finish, so a sequence must run through before another begins.
void PlyrDeathStart(int step) {
    PLYR_WRK& w = Cur();
    w.death_step = uint8_t(step);
    for (int l : kDeathLocks) LockTblInc(l);
    w.flags &= ~PLYR_FLG_REVIVED;
    PlyrSetMode(PLYR_MODE_DEATH, &w);
}

int PlyrDeathIsRevived() {
    if (!IsLockTblOn(kLockRevive)) return 0;
    return (Cur().flags & PLYR_FLG_REVIVED) != 0;
}

int PlyrDeathCtrl() {
    PLYR_WRK& w = Cur();
    float mid[4];
    switch (w.death_step) {
    // This path runs 1, 2, 3 and then joins the common fall at 11, which leads through 12 and 13
    // to 14.
    case 1:
        Midpoint(mid, HoldGhost());
        ReqPlyrApproachCameraCtrl(24, 28, mid);
        w.death_step = 2;
        break;
    case 2:
        if (After(20)) White(true, 25), w.death_step = 3;
        break;
    case 3:
        if (!After(24)) break;
        EffectsOff();
        DeadCamera(w);
        w.death_step = 11;
        break;
    // The path for hold kind 13 runs 4, 6, 7, 8, 9, 10 and skips the common fall, going straight
    // to 14.
    case 4:
        LockTblInc(kLockControl);
        White(true, 10);
        w.death_step = 6;
        break;
    case 6:
        if (After(9)) w.death_step = 7;
        break;
    case 7: {
        if (!After(20)) break;
        // PlyrDamage leaves hp as it was on a fatal blow; it drops to 0 here, or in step 11, after
        // the fade to white.
        w.hp = 0;
        ENE_WRK* g = HoldGhost();
        if (g != nullptr) EneActReqById(0, short(g->id), 1);
        SetPlyrAnime(153, 255, 255, 255, 0, 0.0f);
        Midpoint(mid, g);
        ReqPlyrDamageCameraCtrl(18, 45, 45, mid, g);
        White(false, 20);
        w.death_step = 8;
        break;
    }
    case 8:
        GhostFollows(w);
        if (After(170)) FadeOutReq(0, 0, 0, 20), w.death_step = 9;
        break;
    case 9:
        GhostFollows(w);
        if (!After(20)) break;
        EneStreamFadeOut(3);
        TattooEvEffectStop();
        // A head start for step 14: the wait in step 10 does not touch the counter, so After(40)
        // comes true on the 20th call there instead of the 40th.
        plyr_death_cnt = 20;
        w.death_step = 10;
        break;
    case 10:
        // The effect must report that it has stopped before it is released, so this step has no
        // fixed length.
        if (!TattooEvEffectIsStopped()) break;
        TattooEvEffectRelease();
        EnemyReleaseAll();
        if (w.mdl != nullptr) w.mdl->ClearDreamLight();
        gra3dMonotoneDrawEnable(0);
        gra3dPrelight(0);
        EffectsOff();
        w.death_step = 14;
        break;
    case 11:
        if (!After(20)) break;
        w.hp = 0;
        SetPlyrAnime(143, 255, 255, 255, 0, 0.0f);
        PlyrSePlay(&w, PLYR_SE_DEATH, 100, 4096);
        White(false, 20);
        plyr_death_cnt = 0;
        w.death_step = 12;
        [[fallthrough]];
    case 12:
        // Reached by falling through from step 11 in the same call, so step 12 takes no frame of
        // its own.
        if (w.death_step == 12) w.death_step = 13;
        break;
    case 13:
        if (After(60)) FadeOutReq(0, 0, 0, 20), w.death_step = 14;
        break;
    case 14:
        if (After(40)) return Finish(w);
        break;
    case 16:
        // PlyrDeathIsRevived reports this flag while the revive lock is on; step 0 then ends the
        // sequence.
        w.flags |= PLYR_FLG_REVIVED;
        EffectsOn();
        w.death_step = 0;
        break;
    case 17:
        plyr_death_cnt = 0;
        White(true, 25);
        w.death_step = 18;
        break;
    case 18:
        if (!After(24)) break;
        EffectsOff();
        DeadCamera(w);
        // The crawl ends behind the white screen, before the common fall starts its own animation.
        w.flags &= ~PLYR_FLG_CRAWL_ANY;
        w.death_step = 11;
        break;
    default: break;
    }
    return 0;
}
