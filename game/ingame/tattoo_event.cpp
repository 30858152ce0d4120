// The tattoo event's record, its requests from the ghost script, the screen
// effect kept across it and the event camera.
#include "game/ingame/tattoo_event.h"

#include <cmath>
#include <cstring>

#include "game/2d/fade.h"
#include "game/common/lock_tbl.h"
#include "game/common/utility.h"
#include "game/effect/effect.h"
#include "game/effect/effect_flash.h"
#include "game/effect/effect_mapsky.h"
#include "game/effect/effect_preset.h"
#include "game/enemy/ene_eff.h"
#include "game/enemy/ene_mahi.h"
#include "game/enemy/ene_snd.h"
#include "game/graph3d/char_model.h"
#include "game/graph3d/gra3d.h"
#include "game/graph3d/gra3dPrelight.h"
#include "game/map/MapCtrl.h"
#include "game/map/map_camera.h"
#include "game/player/player.h"
#include "game/player/player_anime.h"
#include "game/player/plyr_mdl.h"
#include "game/player/plyr_move.h"
#include "game/player/plyr_wrk.h"
#include "game/player/unit_ctl.h"
#include "game/system/sys_wrk.h"

// Runs the tattoo event as a state machine on tattoo_ev_wrk, advanced by TattooEvCameraMain.
// TattooEvStart takes it out of idle; states 2 and 3 push the camera at the character's head and
// fade to white, 4 and 5 switch the dream on, and 6 holds it with a follow camera until
// TattooEvResume. States 7 to 10 fade out and switch it off, and 11 and 12 pull the camera back to
// idle. Lock 2 is raised and lowered three times on the way, so a skipped or repeated state would
// leave it unbalanced.
TATTOO_EV_WRK tattoo_ev_wrk;

namespace {

constexpr int kTattooLockCtrl = 2;
constexpr int kTattooLockDream = 3;
constexpr uint64_t kTattooDreamFlag = 1ull << 2;
constexpr uint64_t kTattooFinderAnime = PLYR_FLG_FINDER_START | PLYR_FLG_FINDER;
constexpr float kTattooPushFrames = 65.0f;
constexpr float kTattooFov = 1.5f;
constexpr float kTattooCloseDist = 10.0f;
constexpr float kTattooFarDist = 70.0f;
constexpr float kTattooHeadRise = 20.0f;
constexpr int kTattooFadeLead = 20;
constexpr float kTattooFollowNear = 70.0f;
constexpr float kTattooFollowFar = 90.0f;
constexpr float kTattooFollowLow = 40.0f;
constexpr float kTattooWallRadius = 4.0f;
constexpr float kTattooTurnStep = 0.004363323f;  // a quarter degree
constexpr int kTattooTurnTries = 16;
constexpr int kTattooScrDream = 8;
constexpr int kTattooScrAfter = 9;
constexpr int kTattooDeform = 37;

TATTOO_EV_WRK& W() { return tattoo_ev_wrk; }

void FadeWhiteOut(int frames) { FadeOutReq(128, 128, 128, frames); }
void FadeWhiteIn(int frames) { FadeInReq(128, 128, 128, frames); }

float Dist2D(const float* a, const float* b) { return GetLength2D(a[0] - b[0], a[2] - b[2]); }
float Dist3D(const float* a, const float* b) {
    const float dx = a[0] - b[0], dy = a[1] - b[1], dz = a[2] - b[2];
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

float YawTo(const float* from, const float* to) {
    float rot[4] = {};
    UnitGetTrgtRot(from, to, rot, 2);
    return rot[1];
}

// out = focus + (from - focus) x len / dist; a camera standing on the focus
// gives the focus.
void TowardAt(float* out, const float* focus, const float* from, float len, float dist) {
    // There is no clamp: at distance 200 a length of 10 gives 0.05, while a camera only 5 away
    // gets 2 and is moved out to 10.
    const float f = dist > 0.0f ? len / dist : 0.0f;
    for (int i = 0; i < 3; ++i) out[i] = focus[i] + (from[i] - focus[i]) * f;
    out[3] = 1.0f;
}

void Lerp(float* out, const float* a, const float* b, float k) {
    for (int i = 0; i < 3; ++i) out[i] = a[i] + (b[i] - a[i]) * k;
    out[3] = 1.0f;
}

// The frame's deform: strength 37 outside a push or pull.
void TattooDeform(int strength) { SetEffects(4, EFF_REQ_ONE_FRAME, 1, strength); }

void TattooCamSet(const float* pos, const float* tgt, float fov) {
    gra3dcamSetFov(fov);
    gra3dcamSetPosition(pos);
    gra3dcamSetTarget(tgt, 1);
    gra3dApplyCamera(nullptr, 1, 1);
}

// One frame of a push or pull at k.
void TattooCamMove(float k) {
    float pos[4], tgt[4];
    Lerp(pos, W().start_pos, W().close_pos, k);
    Lerp(tgt, W().start_tgt, W().focus, k);
    TattooDeform(static_cast<int>(k * kTattooDeform));
    TattooCamSet(pos, tgt, W().fov + (kTattooFov - W().fov) * k);
}

// Squared, so the push starts slowly and is fastest at the end: with t 65, cnt 13 gives 0.04 and
// cnt 52 gives 0.64. The pull counts down through the same curve.
float PushK(float cnt) {
    const float t = TattooEvPushFrames();
    return cnt * cnt / (t * t);
}

void TattooPlayerAnime0() {
    PlyrTurnFlagClear();
    SetPlyrAnime(0, 0, 0, 0, 0, 0.0f);
}

// Step 2: the push is set up toward the character's head.
void TattooPushSetup() {
    PLYR_WRK* p = PlyrGetCurWrk();
    W().fov = gra3dcamGetFov();
    std::memcpy(W().start_pos, gra3dcamGetPosition(), sizeof W().start_pos);
    std::memcpy(W().start_tgt, gra3dcamGetTarget(), sizeof W().start_tgt);
    std::memcpy(W().focus, p->pos, sizeof W().focus);
    PlyrGetJointPos(2, W().focus, nullptr);
    W().focus[3] = 1.0f;
    const float d = Dist3D(W().start_pos, W().focus);
    TowardAt(W().close_pos, W().focus, W().start_pos, kTattooCloseDist, d);
    float far[4];
    TowardAt(far, W().focus, W().start_pos, kTattooFarDist, d);
    // The follow camera is prepared now, from a point 70 from the focus on the line to the room
    // camera, so that the dream opens from the side the push came from.
    W().rot = YawTo(p->pos, far);
    W().follow[0] = far[0];
    W().follow[1] = p->pos[1] - kTattooHeadRise;
    W().follow[2] = far[2];
    EneSePlay(W().ene, 10);
    EneSePlay(W().ene, 11);
    W().cnt = 0.0f;
    W().state = 3;
}

int TattooPush() {
    const float t = TattooEvPushFrames();
    if (W().cnt < t) {
        TattooCamMove(PushK(W().cnt));
        W().cnt += 1.0f;
        // With t 65 this is true once, when cnt reaches 45, and the 20-frame fade ends together
        // with the push. The cast drops the fraction, so a t that is not whole still meets 20 just
        // once.
        if (static_cast<int>(t - W().cnt) == kTattooFadeLead) FadeWhiteOut(kTattooFadeLead);
        return 0;
    }
    W().cnt = 0.0f;
    W().state = 4;
    TattooDeform(kTattooDeform);
    TattooCamSet(W().close_pos, W().focus, kTattooFov);
    return 0;
}

// What is switched on here is taken back in several places: TattooDreamOff handles the light, the
// sky and the monochrome, state 10 the flag, and TattooPull the effect rate.
void TattooDreamOn() {
    PLYR_WRK* p = PlyrGetCurWrk();
    if (p->mdl != nullptr) p->mdl->SetDreamLight();
    W().sky = EffMapSkyReq(p->pos);
    p->flags |= kTattooDreamFlag;
    EffectMonochromeSet(1, 0);
    gra3dPrelight(0);
    TattooScrEffectDream();
    if (W().ene != nullptr) EneMahiAllEnd(W().ene);
    gra3dcamSetFov(W().fov);
    EneObjEffSetRate(W().ene, 0.0f);
    EneStreamNearStop();
    EneEvStreamPlay();
    W().cnt = 1.0f;
    W().state = 5;
}

void TattooDreamOff() {
    PLYR_WRK* p = PlyrGetCurWrk();
    // Lock 3 takes over while lock 2 is down; state 10 swaps them back on the next call.
    LockTblDec(kTattooLockCtrl);
    LockTblInc(kTattooLockDream);
    TattooPlayerAnime0();
    if (p->flags & PLYR_FLG_FINDER_ANY) {
        p->flags &= ~PLYR_FLG_FINDER_ANY;
        p->mode = PLYR_MODE_NORMAL;
    }
    if (p->mdl != nullptr) p->mdl->ClearDreamLight();
    TattooEvEffectRelease();
    EffectMonochromeSet(0, 0);
    gra3dPrelight(0);
    TattooScrEffectAfter();
    gra3dcamSetFov(kTattooFov);
    W().cnt = 1.0f;
    W().state = 10;
}

// Step 11: the pull is set up from the follow camera back to the room camera.
void TattooPullSetup(int mode) {
    W().toggle ^= 1;
    EneStreamFadeOut(10);
    EneEvStreamReset();
    // Both ends of the pull are read from the one camera, so the order matters: the follow camera
    // gives the focus, which must be copied before the room camera replaces it and gives start_pos
    // and start_tgt.
    TattooCamFollow();
    std::memcpy(W().focus, gra3dcamGetTarget(), sizeof W().focus);
    MapCamNormalCameraCtrl(mode);
    std::memcpy(W().start_pos, gra3dcamGetPosition(), sizeof W().start_pos);
    std::memcpy(W().start_tgt, gra3dcamGetTarget(), sizeof W().start_tgt);
    TowardAt(W().close_pos, W().focus, W().start_pos, kTattooCloseDist, Dist3D(W().start_pos, W().focus));
    FadeWhiteIn(kTattooFadeLead);
    EneSePlay(W().ene, 15);
    EneSePlay(W().ene, 16);
    W().cnt = TattooEvPushFrames();
    W().state = 12;
}

int TattooPull() {
    if (W().cnt > 0.0f) {
        W().cnt -= 1.0f;
        TattooCamMove(PushK(W().cnt));
        return 0;
    }
    TattooDeform(0);
    TattooCamSet(W().start_pos, W().start_tgt, kTattooFov);
    W().state = 0;
    EneObjEffSetRate(W().ene, 1.0f);
    LockTblDec(kTattooLockCtrl);
    return 1;
}

// The candidate at the yaw and distance: the offset (0, -20, dist) turned
// about the vertical axis, from the character.
void FollowCandidate(float* out, const PLYR_WRK* p) {
    const float off[4] = {0.0f, -kTattooHeadRise, W().dist, 0.0f};
    float r[4];
    RotVectorY(W().rot, r, off);
    for (int i = 0; i < 3; ++i) out[i] = p->pos[i] + r[i];
    out[3] = 1.0f;
}

// Pushes the point out of the walls; 1 when it had to.
int FollowWallHit(const float* point, float* pushed, const PLYR_WRK* p) {
    // MapAreaHitCircle moves the point in place, so it works on this copy and the caller can
    // compare the two.
    std::memcpy(pushed, point, 4 * sizeof(float));
    return MapAreaHitCircle(kTattooWallRadius, pushed, p->pos, GetPlyrAreaNo(), p->floor, p->mh_no) != 0 ? 1 : 0;
}

}  // namespace

// Divided by the time scale: 65 frames at 1, 32.5 at 2. The result need not be whole.
float TattooEvPushFrames() { return kTattooPushFrames / GetFrameTimeScale(); }

void TattooEvInit() { std::memset(&tattoo_ev_wrk, 0, sizeof tattoo_ev_wrk); }

// While the event is running only the ghost and its stream are renewed; the state, the locks and
// the character are left alone.
void TattooEvStart(ENE_WRK* ene) {
    if (W().state == 0) {
        PLYR_WRK* p = PlyrGetCurWrk();
        W().state = 2;
        LockTblInc(kTattooLockCtrl);
        if (p != nullptr && (p->flags & PLYR_FLG_FINDER_ANY)) {
            if (p->flags & kTattooFinderAnime) {
                SetPlyrAnime(0, 0, 0, 0, 0, 0.0f);
            } else {
                SetPlyrAnime(0, 5, 0, 0, 1, 0.0f);
            }
            p->flags &= ~PLYR_FLG_FINDER_ANY;
            p->mode = PLYR_MODE_NORMAL;
            // State 1 lets one camera call pass before the push, after the finder has been put
            // down.
            W().state = 1;
        }
    }
    W().ene = ene;
    EneEvStreamPreload(ene);
}

void TattooEvResume() {
    // Counts only in state 6; a request at another time is dropped, not kept for later.
    if (W().state == 6) W().state = 7;
}

int TattooEvIsLate() { return W().state > 5 ? 1 : 0; }
int TattooEvIsIdle() { return W().state == 0 ? 1 : 0; }

void TattooEvEneRelease(ENE_WRK* ene) {
    // Only the ghost that the event belongs to may take the sky away with it.
    if (ene != nullptr && ene == W().ene) TattooEvEffectRelease();
}

void TattooEvEffectRelease() {
    if (W().sky != nullptr) EffMapSkyRelease(W().sky);
    W().sky = nullptr;
}

void TattooEvEffectStop() {
    if (W().sky != nullptr) EffMapSkyStop(W().sky);
}

int TattooEvEffectIsStopped() { return W().sky == nullptr || EffMapSkyIsStopped(W().sky) ? 1 : 0; }

int TattooEvGetToggle() { return W().toggle; }

void TattooScrEffectSave() { W().scr_effect = EffectGetScreenEffectNo(); }
void TattooScrEffectRestore() { EffectSetScreenEffectNo(static_cast<unsigned>(W().scr_effect)); }
void TattooScrEffectAfter() { EffectSetScreenEffectNo(kTattooScrAfter); }
void TattooScrEffectDream() { EffectSetScreenEffectNo(kTattooScrDream); }

// Returns 1 when idle, in state 1 and on the last frame of the pull, and 0 otherwise. States that
// break share the tail, which renews the deform because it lasts one frame; 9 and 10 return early
// and leave it out.
int TattooEvCameraMain(int mode) {
    PLYR_WRK* p = PlyrGetCurWrk();
    switch (W().state) {
        case 0:
            return 1;
        case 1:
            W().state = 2;
            return 1;
        case 2:
            TattooPushSetup();
            return TattooPush();
        case 3:
            return TattooPush();
        case 4:
            TattooDreamOn();
            break;
        case 5:
            W().cnt += 1.0f;
            // TattooDreamOn left cnt at 1, so this is true on the first call: the dream gets one
            // frame behind white before the fade in starts.
            if (W().cnt >= 2.0f) {
                FadeWhiteIn(15);
                LockTblDec(kTattooLockCtrl);
                TattooPlayerAnime0();
                W().cnt = 0.0f;
                W().state = 6;
            }
            break;
        case 6:
            if (!(p->flags & kTattooFinderAnime)) TattooCamFollow();
            break;
        case 7:
            LockTblInc(kTattooLockCtrl);
            FadeWhiteOut(15);
            W().cnt = 0.0f;
            W().state = 8;
            break;
        case 8:
            W().cnt += 1.0f;
            // Fifteen calls, the length of the fade asked for in state 7, so the dream is taken
            // down behind white.
            if (W().cnt >= 15.0f) {
                W().cnt = 0.0f;
                W().state = 9;
            }
            break;
        case 9:
            TattooDreamOff();
            return 0;
        case 10:
            if (W().cnt == 1.0f) {
                p->flags &= ~kTattooDreamFlag;
                LockTblInc(kTattooLockCtrl);
                LockTblDec(kTattooLockDream);
            }
            W().cnt = 0.0f;
            W().state = 11;
            return 0;
        case 11:
            TattooPullSetup(mode);
            return TattooPull();
        case 12:
            return TattooPull();
        default:
            return 1;
    }
    TattooDeform(kTattooDeform);
    return 0;
}

int TattooCamAvoidWall(float* candidate) {
    const PLYR_WRK* p = PlyrGetCurWrk();
    float pushed[4];
    if (!FollowWallHit(candidate, pushed, p)) return 0;
    // Each try turns the yaw a quarter degree toward the side the wall pushed the point to, at
    // most 4 degrees in a call. The answer is 0 for no wall, the number of tries when a free place
    // was found, or -1.
    for (int tries = 1; tries <= kTattooTurnTries; ++tries) {
        float diff = YawTo(p->pos, candidate) - YawTo(p->pos, pushed);
        RotLimitChk(&diff);
        W().rot += diff > 0.0f ? -kTattooTurnStep : kTattooTurnStep;
        RotLimitChk(&W().rot);
        FollowCandidate(candidate, p);
        if (!FollowWallHit(candidate, pushed, p)) return tries;
    }
    return -1;
}

void TattooCamFollow() {
    const PLYR_WRK* p = PlyrGetCurWrk();
    const float e = Dist2D(W().follow, p->pos);
    const float prev = Dist2D(W().follow, p->pos_prev);
    float l;
    // Chooses the distance around a band of 70 to 90. From inside the band e is clamped: 95 gives
    // 90 and 65 gives 70. From nearer the distance can only grow (prev 60 and e 55 give 60), and
    // from farther it can only shrink.
    if (prev < kTattooFollowNear) {
        l = std::fmax(prev, e);
    } else if (prev > kTattooFollowFar) {
        l = std::fmin(prev, e);
    } else {
        l = e < kTattooFollowNear ? kTattooFollowNear : std::fmin(kTattooFollowFar, e);
    }
    W().dist = l;
    float cand[4];
    FollowCandidate(cand, p);
    const int res = TattooCamAvoidWall(cand);
    FollowCandidate(cand, p);
    if (res > 0) {
        std::memcpy(W().follow, cand, sizeof W().follow);
    } else if (res == 0) {
        if (l < kTattooFollowNear || l > kTattooFollowFar) std::memcpy(W().follow, cand, sizeof W().follow);
        W().rot = YawTo(p->pos, W().follow);
    } else {
        // No free place within 16 tries: the camera stays where it is, and yaw and distance are
        // read back from it, which drops the turns.
        W().rot = YawTo(p->pos, W().follow);
        W().dist = e;
    }
    float pos[4] = {W().follow[0], W().follow[1], W().follow[2], 1.0f};
    const float d = Dist2D(pos, p->pos);
    // Within 40 the camera's y is shifted by what is missing: at a distance of 30, by 10. The
    // target keeps its y, so the view tilts instead of staying level.
    if (d <= kTattooFollowLow) pos[1] += kTattooFollowLow - d;
    const float tgt[4] = {p->pos[0], p->pos[1] - kTattooHeadRise, p->pos[2], 1.0f};
    gra3dcamSetPosition(pos);
    gra3dcamSetTarget(tgt, 1);
    gra3dApplyCamera(nullptr, 1, 1);
}
