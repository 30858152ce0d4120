// Health, the danger loop, damage and blows, the damage camera, the touch
// attack and the voice sounds of the current character.
#include "game/player/plyr_dmg.h"

#include <algorithm>
#include <cmath>

#include "game/common/lock_tbl.h"
#include "game/enemy/ene_attack.h"
#include "game/enemy/ene_dat.h"
#include "game/enemy/ene_route.h"
#include "game/enemy/enemy.h"
#include "game/ingame/item.h"
#include "game/map/map_camera_approach.h"
#include "game/photo/photo_mode.h"
#include "game/photo/finder_view.h"
#include "game/photo/photo_mode.h"
#include "game/player/player.h"
#include "game/player/player_internal.h"
#include "game/player/plyr_costume.h"
#include "game/player/plyr_dmg_internal.h"
#include "game/effect/effect_scr.h"
#include "game/player/plyr_gauge.h"
#include "game/player/candle_ctrl.h"
#include "game/player/unit_ctl.h"
#include "game/sound/snd_ctrl.h"
#include "game/sound/sound3d.h"
#include "game/system/haptic_cue.h"
#include "game/system/sys_wrk.h"

using namespace PlayerInternal;

namespace {

constexpr int kReviveItem = 7;
constexpr uint32_t kReviveSe = 0x1A9B0007;
constexpr int kLockTouch0 = 8, kLockTouch1 = 9;

// The test keeps a maximum of 0 from dividing by zero; such a character reads as empty.
float Ratio(const PLYR_WRK& w) { return w.hp_max > 0 ? float(w.hp) / float(w.hp_max) : 0.0f; }

// Here 0 means no loop is playing, unlike the crawl's breathing handle, which uses -1.
void StopDanger(PLYR_WRK& w) {
    if (w.danger_se != 0) SndSeFadeStop(w.danger_se, 1);
    w.danger_se = 0;
}

// The damage camera by hold kind: the camera point is the player alone or
// the midpoint, then the camera's three values and the damage time.
struct DmgCam {
    bool player;
    float p1, p2, p3, dmg_time;
};
// Kind 13 has no entry, so PlyrDamageCameraReq leaves the camera and dmg_time untouched for it.
// Its death sequence asks for a damage camera itself, in step 7.
bool DmgCamOf(int kind, DmgCam* out) {
    switch (kind) {
    case 0: case 3: case 5: case 15: *out = {false, 25, 40, 28, 0}; return true;
    case 1: case 4: case 10: *out = {false, 12.8f, 40, 32, 0}; return true;
    case 2: case 14: *out = {false, 20, 50, 40, 135}; return true;
    case 6: *out = {false, 20, 50, 50, 80}; return true;
    case 7: *out = {false, 20, 50, 50, 54}; return true;
    case 8: *out = {false, 25, 50, 40, 0}; return true;
    case 9: *out = {true, 28, 28, 28, 60}; return true;
    case 11: *out = {false, 16, 60, 40, 0}; return true;
    case 12: *out = {true, 18, 45, 45, 0}; return true;
    default: return false;
    }
}

// The touch reach of a ghost's type from the point it is measured; false
// when the ghost cannot touch now and the search stops for this frame.
enum class Reach { Ok, Skip, Stop };
Reach TouchReach(ENE_WRK& e, const PLYR_WRK& w, float* from, float* reach) {
    const int type = EneDatGet<uint16_t>(e.cmn, ENE_DAT_TYPE);
    for (int k = 0; k < 4; ++k) from[k] = e.pos[k];
    // These types are measured from a point 16 units ahead of them with a reach of 14, so straight
    // ahead they touch from 2 to 30 units away and not at their own centre.
    if (type >= 96 && type <= 98) {
        from[0] += std::sin(e.rot[1]) * 16.0f;
        from[2] += std::cos(e.rot[1]) * 16.0f;
        *reach = 14.0f;
    } else if (type == 99 || type == 100 || type == 102) {
        float joint[4];
        EneGetJointPos(&e, 27, joint, nullptr);
        // A joint more than 40 units above or below the player ends the whole search, so ghosts
        // later in the array are not tried this time.
        if (std::fabs(joint[1] - w.pos[1]) > 40.0f) return Reach::Stop;
        *reach = 8.0f;
    } else {
        *reach = 4.0f;
    }
    return Reach::Ok;
}

// Takes the ends of each span in either order. Spans that just meet count as overlapping: for 0 to
// 20 and 20 to 35 the test is 20 <= 20.
bool SpansOverlap(float a0, float a1, float b0, float b1) {
    return std::max(std::min(a0, a1), std::min(b0, b1)) <= std::min(std::max(a0, a1), std::max(b0, b1));
}

}  // namespace

namespace PlyrDmgInternal {

ENE_WRK* HoldGhost() {
    const PLYR_WRK* w = PlyrGetCurWrk();
    // hold_ene is an index into ene_wrk; a value past the array means that no ghost holds her, and
    // callers must expect the null.
    return w != nullptr && w->hold_ene < ENE_WRK_MAX ? &ene_wrk[w->hold_ene] : nullptr;
}

void Midpoint(float* out, const ENE_WRK* ghost) {
    const PLYR_WRK& w = Cur();
    if (ghost == nullptr) {
        for (int k = 0; k < 4; ++k) out[k] = w.pos[k];
        return;
    }
    GetMidPos(out, w.pos, ghost->pos);
}

void BlowFeedback() {
    Vantor_HapticCue(kCueHit, 1.0f);
    PLYR_WRK& w = Cur();
    // Raises the vibration to at least 15 and does not shorten a longer one.
    w.vib_small = std::max<uint16_t>(w.vib_small, 15);
    PlyrVibCtrl(0);
    PlyrSePlay(&w, PLYR_SE_PAIN, 100, 4096);
}

}  // namespace PlyrDmgInternal

using namespace PlyrDmgInternal;

int PlyrSePlay(PLYR_WRK* wrk, int sound, int volume, int pitch) {
    // The bank file fills the upper 16 bits and the sound the lower: bank 6815 is 0x1A9F, so sound
    // 2 becomes 0x1A9F0002. The bank is the current character's, even when wrk belongs to another.
    const uint32_t id = (uint32_t(PlyrGetMdlDat(255)->se_bank) << 16) | uint32_t(sound & 0xFFFF);
    // With the finder up, or without a work, the sound is played with no position in the world.
    if (wrk == nullptr || (wrk->flags & PLYR_FLG_FINDER)) return SndSePlay(id, volume, pitch, 0, nullptr, 0);
    SND_3D_SET set{wrk->pos, nullptr, nullptr};
    return SndSePlay(id, volume, pitch, 0, &set, 0);
}

int PlyrSetHp(PLYR_WRK* wrk, int v, float* rate) {
    // The inner max keeps the upper bound from falling below 0, since std::clamp needs its bounds
    // in order. The return value is the maximum, not the health just set.
    wrk->hp = std::clamp(v, 0, std::max(wrk->hp_max, 0));
    if (rate != nullptr) *rate = Ratio(*wrk);
    return wrk->hp_max;
}

int PlyrGetHp(PLYR_WRK* wrk) { return wrk->hp; }
int PlyrGetHpMax(PLYR_WRK* wrk) { return wrk->hp_max; }
float PlyrGetHpRate() { return Ratio(Cur()); }

int PlyrAddHp(PLYR_WRK* wrk, int v) {
    // Returns 0 at full health, which tells the caller that nothing was gained.
    if (wrk->hp >= wrk->hp_max) return 0;
    wrk->hp = std::clamp(wrk->hp + v, 0, wrk->hp_max);
    HudHpSet(GetHudHpWrk(), Ratio(*wrk));
    // The gain may have lifted her above a fifth of the maximum, where the danger loop has to
    // stop.
    PlyrDangerSeCtrl();
    return 1;
}

void PlyrHpRestore() {
    HudHpSetNow(GetHudHpWrk(), 1.0f);
    PLYR_WRK& w = Cur();
    w.hp_aux = 0;
    w.hp = w.hp_max;
    StopDanger(w);
}

void PlyrHpRestoreAll() {
    HudHpSetNow(GetHudHpWrk(), 1.0f);
    for (PLYR_WRK& w : plyr_wrk) {
        w.hp_aux = 0;
        w.hp = w.hp_max;
        StopDanger(w);
    }
}

void PlyrDangerSeCtrl() {
    PLYR_WRK* p = PlyrGetCurWrk();
    if (p == nullptr) return;
    PLYR_WRK& w = *p;
    // The fifth is a whole-number division: with a maximum of 104 the loop sounds from 20 down to
    // 1. At 0 it stops.
    if (w.hp > 0 && w.hp <= w.hp_max / 5) {
        if (w.danger_se == 0) w.danger_se = PlyrSePlay(&w, PLYR_SE_DANGER, 100, 4096);
    } else {
        StopDanger(w);
    }
}

void PlyrDangerSeStop(int chr) {
    if (PLYR_WRK* w = GetPlyrWrk(chr)) StopDanger(*w);
}

// Takes the damage in one of three ways: she survives with less health, a revive item is spent and
// fills her up, or the death sequence starts. Damage equal to her health already counts as fatal.
HUD_HP_WRK* PlyrDamage(PLYR_WRK* wrk, float damage) {
    const CandleControl* candle = GetCandleControl();
    // Doubled before the gauge is fed, so both suffer: 10 with the candle out becomes 20, and the
    // gauge gets 1.4.
    if (candle->enabled && GetCandleControl()->IsOut()) damage *= 2.0f;
    PlyrGaugeAdd(damage * 0.07f, GetAlbumSaveDisp());
    const int d = int(damage);
    HUD_HP_WRK* hud = GetHudHpWrk();
    if (d < wrk->hp) {
        wrk->hp = std::min(wrk->hp - d, wrk->hp_max);
        HudHpSet(hud, Ratio(*wrk));
    } else if (const int16_t* n = ItemGetCnt(kReviveItem); n != nullptr && *n > 0) {
        ItemLost(kReviveItem, 1);
        // Adding the whole maximum fills her from whatever was left. From full health the call
        // changes nothing, so a blow larger than the maximum leaves her full.
        PlyrAddHp(wrk, wrk->hp_max);
        SndSePlay(kReviveSe, 127, 4096, 0, nullptr, 0);
        SndSePlay(kReviveSe, 127, 4096, 0, nullptr, 0);
        HudHpSet(hud, 1.0f);
    } else {
        int step = 1;
        // Hold kind 13 is tested first and so decides even during a crawl.
        if (wrk->hold_kind == 13) step = 4;
        else if (wrk->flags & PLYR_FLG_CRAWL_ANY) step = 17;
        PlyrDeathStart(step);
        HudHpSet(hud, 0.0f);
    }
    return hud;
}

void PlyrHitDamage() {
    PLYR_WRK& w = Cur();
    PlyrDamage(&w, float(w.hit_damage));
    // Cleared once applied, so that the same blow is not taken again.
    w.hit_damage = 0;
    CallNega2(0, 10, 5);
    BlowFeedback();
}

void PlyrSetEneWait(PLYR_WRK* wrk, int frames) {
    // Divided by the time scale so that the wait lasts as long in slow motion: 60 frames at a
    // scale of 0.5 are stored as 120. PlyrEneTouchCheck lets no ghost touch her while this is not
    // 0.
    if (wrk != nullptr) wrk->ene_wait = uint16_t(float(frames) / GetFrameTimeScale());
}

int PlyrIsHeldBy(const ENE_WRK* ghost) {
    const PLYR_WRK* p = PlyrGetCurWrk();
    if (p == nullptr || p->status != 4 || p->status_time <= 0.0f) return 0;
    // A null ghost asks whether anyone holds her. Otherwise the ghost's slot number is compared,
    // which must agree with its index in ene_wrk for HoldGhost to find the same one.
    return ghost == nullptr || p->hold_ene == ghost->alg.slot_no;
}

void PlyrDamageCameraReq(ENE_WRK* ghost) {
    PLYR_WRK& w = Cur();
    DmgCam c;
    if (!DmgCamOf(w.hold_kind, &c)) return;
    float point[4];
    Midpoint(point, c.player ? nullptr : ghost);
    ReqPlyrDamageCameraCtrl(c.p1, c.p2, c.p3, point, ghost);
    w.dmg_time = c.dmg_time;
}

void PlyrEneTouchCheck() {
    PLYR_WRK& w = Cur();
    if (w.mode == PLYR_MODE_DEATH || IsLockTblOn(kLockTouch0) || IsLockTblOn(kLockTouch1) || w.ene_wait != 0) return;
    for (ENE_WRK& e : ene_wrk) {
        if (e.state != 3 || e.cmn == nullptr || (e.flags & ENE_FLG_HIDE) || !(e.dat_flags & 0x80) || e.kind > 1)
            continue;
        float from[4], reach = 0.0f;
        const Reach r = TouchReach(e, w, from, &reach);
        if (r == Reach::Stop) return;
        const float dx = from[0] - w.pos[0], dz = from[2] - w.pos[2];
        // The distance is measured on the ground plane; height is left to the span test below,
        // which compares the player and the ghost from position to head.
        if (std::sqrt(dx * dx + dz * dz) > reach) continue;
        if (!SpansOverlap(w.joint2_pos[1], w.pos[1], e.head_pos[1], e.pos[1])) continue;
        // The loop goes on after a hit, so several ghosts in reach can each ask for an attack in
        // the same call.
        EneAttackReq(&e, 9, 12);
    }
}
