// The damage modes 1-4: the start with its escape windows, the blow or the
// hold, the held state with its countdown, grip and mashing, and the
// recovery; the escape check and the shake-off.
#include <algorithm>

#include "game/player/plyr_mdl.h"
#include "game/effect/effect.h"
#include "game/effect/effect_light.h"
#include "game/effect/effect_deform.h"
#include "game/effect/effect_scr.h"
#include "game/enemy/ene_step.h"
#include "game/enemy/enemy.h"
#include "game/ingame/item.h"
#include "game/map/map_camera_approach.h"
#include "game/photo/photo_mode.h"
#include "game/photo/finder_view.h"
#include "game/photo/photo_mode.h"
#include "game/player/player.h"
#include "game/player/player_anime.h"
#include "game/player/player_internal.h"
#include "game/player/plyr_dmg.h"
#include "game/player/plyr_dmg_internal.h"
#include "game/player/plyr_gauge.h"
#include "game/player/plyr_mdl_fx.h"
#include "game/player/plyr_move.h"
#include "game/player/plyr_action.h"
#include "game/player/plyr_anime_no.h"
#include "game/player/plyr_equip.h"
#include "game/player/cat_ctrl.h"
#include "game/player/photo.h"
#include "game/common/utility.h"
#include "game/ingame/ingame.h"
#include "game/system/haptic_cue.h"
#include "game/system/pad_wrk.h"
#include "game/system/sys_wrk.h"

using namespace PlayerInternal;
using namespace PlyrDmgInternal;

namespace {

constexpr int kEvadeItem = 8;
constexpr uint32_t kShakeOffSe = 0x1A9B000E;
// PlyrDamageCtrl clears kHeld whenever the ghost of a hold is gone or has left state 3. kHoldEnded
// is only set in this unit, never cleared.
constexpr uint64_t kHeld = 1ull << 16, kHoldEnded = 1ull << 17;
constexpr uint32_t kMashFlag = 0x4000;  // bit 6 of the ghost's second flag byte
// Rows of plyr_hold_anime.
constexpr uint8_t kRelease = 2, kLoop = 1;

// A kind of 16 or more gives 0 instead of reading past the row.
int HoldAnime(int row, const PLYR_WRK& w) { return w.hold_kind < 16 ? plyr_hold_anime[row][w.hold_kind] : 0; }

// Kinds that PlyrDamageCtrl breaks off before the recovery when the ghost is lost. Kind 6 is not
// among them, so its delayed blow still runs, with damage 0 when there is no ghost.
bool IsHoldKind(int k) { return k == 3 || k == 4 || k == 5 || k == 10 || k == 11; }

float Rand01() { return GetRandValF(1.0f); }

void FxReq(PLYR_WRK& w, int hold) {
    if (w.mdl_fx != nullptr) w.mdl_fx->Req(60, hold, 30, 128, 1);
}

// The vibration option is checked here for the motor request only; the haptic cue is sent either
// way.
void SmallMotorAndGripCue() {
    if (PlyrOpt()->vibration != 0) VibrateRequest1(0, 0);
    Vantor_HapticCue(kCueHeld, 1.0f);
}

// For kinds 3, 4, 10 and 11 Recover waits on exactly this animation. With another one playing, the
// recovery would end on its first frame.
void ReleaseAnime(PLYR_WRK& w) {
    SetPlyrAnime(HoldAnime(kRelease, w), 1, 255, 255, 0, 0.0f);
    PlyrSetMode(PLYR_MODE_DMG_RECOVER, &w);
}

// The blow of kinds 5 and 6 when the countdown ends.
void DelayedBlow(PLYR_WRK& w, int damage) {
    PlyrSetMode(PLYR_MODE_DMG_RECOVER, &w);
    CallNega2(0, 10, 5);
    FxReq(w, 60);
    PlyrDamage(&w, float(damage));
    BlowFeedback();
    // Spent, so that the same damage is not dealt a second time.
    w.hit_damage = 0;
}

// Counts dmg_time down; true on the frame it drops to 0 or below.
bool CountDown(PLYR_WRK& w, float step) {
    // A negative time ran out on an earlier frame, so the callers' one-time effects stay quiet.
    // With a step of 1, 0.5 becomes -0.5 and returns true; the calls after that return false.
    if (w.dmg_time < 0.0f) return false;
    w.dmg_time -= step;
    return w.dmg_time <= 0.0f;
}

// Arms both escape windows and hands over to the hit mode, which Hit serves from the next call on.
void Start(PLYR_WRK& w) {
    w.move_flags &= ~PLYR_MV_TURN;
    const float s = GetFrameTimeScale();
    w.escape_time = 0.0f;
    w.escape_cnt = 0;
    // Times are divided by the frame time scale and cut to whole numbers. With a draw of 0.5 for
    // each and a scale of 1, the first window opens at 17 and lasts 7; at a scale of 0.5 it opens
    // at 34 and lasts 14.
    w.escape_start = uint16_t((14.0f + Rand01() * 6.0f) / s);
    w.escape_len = uint16_t((4.0f + Rand01() * 6.0f) / s);
    w.escape_time2 = 0.0f;
    w.escape_cnt2 = 0;
    // The second window is open from the start, for 30 at a scale of 1.
    w.escape_start2 = 0;
    w.escape_len2 = uint16_t(30.0f / s);
    PlyrSetMode(PLYR_MODE_DMG_HIT, &w);
}

// Called on each frame of the hit mode for kinds 3, 4, 5 and 10. Nothing is decided until the
// escape windows are over; then the hold is either evaded or closes, and the presses counted
// meanwhile decide which.
void HoldBegins(PLYR_WRK& w, ENE_WRK* g) {
    if (PlyrHoldEscapeCheck() == 0) return;
    if (!(w.flags & PLYR_FLG_FINDER) && w.anime == HoldAnime(kLoop, w)) return;
    const int16_t* evade_items = ItemGetCnt(kEvadeItem);
    // Needs the item in stock and photo mode 0, and then one of two ways: lens function 2 with
    // exactly one press in the first window, or a flash in the second. Two presses in the first
    // window spoil the first way. The item is only tested here, not used up.
    const bool evade = evade_items != nullptr && *evade_items > 0 && GetPhotoModeWrk()->GetMode() == 0 &&
                       ((GetLensWrk()->GetFunc(2) && w.escape_cnt == 1) || w.escape_cnt2 != 0);
    if (evade) {
        w.flags |= kHeld | kHoldEnded;
        // An evaded hold costs no health, and with hold_time at 0 the ghost has no grip left.
        w.hit_damage = 0;
        if (g != nullptr) g->hold_time = 0.0f;
        PlyrSePlay(&w, PLYR_SE_EVADE, 100, 4096);
        // A count other than 1 means the evasion came from the second window, which only character
        // 0's flash can fill, so that flash is released. A single press in the first window ends
        // in the shake-off instead.
        if (PlyrGetCurNo() == 0 && w.escape_cnt != 1) PlyrFlashRelease();
        else PlyrHoldShakeOff();
        return;
    }
    if (g != nullptr) EneStepReset(g, 7);
    // Kind 5 keeps its damage pending: DelayedBlow deals it when the countdown ends, unless she
    // gets free before that.
    if (w.attack_kind != 5) {
        PlyrDamage(&w, float(w.hit_damage));
        w.hit_damage = 0;
    }
    // Status 4 is what the finder control reads as held, limiting the view and stopping the walk.
    // The grip time is copied to status_time divided by the frame time scale, so 60 at a scale of
    // 0.5 becomes 120; Grip later copies status_time back to the ghost.
    if (w.attack_kind == 4) {
        w.ene_wait = 0;
        w.status = 4;
        w.status_time = (g != nullptr ? g->hold_time : 0.0f) / GetFrameTimeScale();
    }
    PlyrSetMode(PLYR_MODE_DMG_HELD, &w);
    w.flags |= kHoldEnded;
    SetPlyrAnime(HoldAnime(kLoop, w), 0, 255, 255, 1, 0.0f);
    PlyrSePlay(&w, PLYR_SE_HELD, 100, 4096);
    PhotoModeSePlay(5, 100, 4096);
}

// Kinds 0 and 2 do nothing here and stay in the hit mode. Kinds 3, 4, 5 and 10 wait for the escape
// windows, and the kinds of the default case take their blow at once and go straight to the
// recovery.
void Hit(PLYR_WRK& w, ENE_WRK* g) {
    switch (w.attack_kind) {
    case 0:
    case 2: break;
    case 3:
    case 4:
    case 5:
    case 10: HoldBegins(w, g); break;
    // Kind 6 strikes twice: hit_damage now, and the ghost's atk_dmg from Held when the countdown
    // has run out.
    case 6:
        PlyrDamage(&w, float(w.hit_damage));
        w.hit_damage = 0;
        PlyrSetMode(PLYR_MODE_DMG_HELD, &w);
        CallNega2(0, 10, 5);
        FxReq(w, 60);
        BlowFeedback();
        break;
    // Kind 11 has no escape windows and deals no damage at this point.
    case 11:
        if (g != nullptr) EneStepReset(g, 7);
        PlyrSetMode(PLYR_MODE_DMG_HELD, &w);
        w.flags |= kHoldEnded;
        PlyrSePlay(&w, PLYR_SE_HELD, 100, 4096);
        PhotoModeSePlay(5, 100, 4096);
        break;
    default:
        PlyrDamage(&w, float(w.hit_damage));
        w.hit_damage = 0;
        PlyrSetMode(PLYR_MODE_DMG_RECOVER, &w);
        CallNega2(0, 10, 5);
        BlowFeedback();
        break;
    }
}

// The gripping holds (kinds 3, 4 and 11) last as long as the ghost's grip:
// the struggle, which ends after a few passes for the holds that wait for
// its end (kinds 5 and 10), goes round for as long as she is held in it.
void StruggleOn(const PLYR_WRK& w) {
    if (w.anime == HoldAnime(kLoop, w)) PlyrAnimeKeepLooping();
}

// The grip of kinds 3, 4 and 11 once the countdown is over.
void Grip(PLYR_WRK& w, ENE_WRK* g, bool by_mash) {
    // Kinds 3 and 11 are loosened by mashing, kind 4 follows status_time instead. The mash step is
    // not even taken for kind 4, because by_mash is tested first.
    const float rate = PlyrGaugeDmgRate(GetAlbumSaveDisp());
    const bool counted = by_mash && PlyrMashStep() != 0;
    if (g == nullptr) return;
    if ((g->dat_flags & kMashFlag) && g->hold_time > 0.0f) {
        // Mashing helps only above 22. At a rate of 1 a counted mash takes 25 down to 22, and the
        // next one changes nothing, so the last stretch of the grip cannot be mashed away.
        if (!by_mash) g->hold_time = w.status_time;
        else if (counted && g->hold_time > 22.0f) g->hold_time -= 3.0f * rate;
        SmallMotorAndGripCue();
        if (g->hold_time > 20.0f) CallDeform2(0, 0, static_cast<int>(g->hold_time), 7, 13);
    }
    // Tested after the time was changed, so a grip that ends on this frame is released on this
    // frame.
    if (g->hold_time <= 0.0f) {
        ReleaseAnime(w);
        if (!by_mash) PlyrFinderModeCancel();
    }
}

// Serves the held mode by attack kind. Kinds 3, 4 and 11 count down and then grip, 5 and 6 count
// down to a blow, 10 waits for its struggle animation to end, and 1, 7, 8 and 9 pass straight on
// to the recovery.
void Held(PLYR_WRK& w, ENE_WRK* g) {
    const float step = PlyrGaugeTimeStep(GetAlbumSaveDisp());
    const float grip = g != nullptr ? g->hold_time : 0.0f;
    switch (w.attack_kind) {
    case 1:
    case 7:
    case 8:
    case 9: PlyrSetMode(PLYR_MODE_DMG_RECOVER, &w); break;
    case 3:
    case 11:
        StruggleOn(w);
        if (CountDown(w, step)) {
            CallNega2(0, 15, 8);
            FxReq(w, int(grip));
        }
        // Tested apart from CountDown, which is true only as the time runs out, while the grip has
        // to be worked on every later frame too.
        if (w.dmg_time <= 0.0f) Grip(w, g, true);
        break;
    case 4:
        StruggleOn(w);
        PlyrFinderStartCheck();
        if (CountDown(w, step)) FxReq(w, int(grip));
        if (w.dmg_time <= 0.0f) Grip(w, g, false);
        // The flash is read after Grip, so the release follows on a later frame, when Grip finds
        // hold_time at 0.
        if (PlyrFlashInput()) {
            PlyrFlashRelease();
            w.status_time = 0.0f;
            if (g != nullptr) g->hold_time = 0.0f;
        }
        break;
    case 5: {
        // A time that had already run out must strike as well. CountDown returns false for a
        // negative time, so using it alone here could leave the blow undealt.
        const bool already = w.dmg_time <= 0.0f;
        if (!already) w.dmg_time -= step;
        if (already || w.dmg_time <= 0.0f) {
            DelayedBlow(w, w.hit_damage);
            break;
        }
        // Before the blow each counted mash loosens the grip, without the limit of 22 that Grip
        // has. At a rate of 1 a hold_time of 6 is gone after two mashes, and she is released
        // without the blow.
        const bool counted = PlyrMashStep() != 0;
        if (g != nullptr && (g->dat_flags & kMashFlag) && g->hold_time > 0.0f && counted)
            g->hold_time -= 3.0f * PlyrGaugeDmgRate(GetAlbumSaveDisp());
        if (g != nullptr && g->hold_time <= 0.0f) ReleaseAnime(w);
        if (PlyrFlashInput()) {
            PlyrFlashRelease();
            if (g != nullptr) g->hold_time = 0.0f;
        }
        break;
    }
    case 6:
        // The first test covers a countdown that was already over when the mode began.
        if (w.dmg_time <= 0.0f || CountDown(w, step)) DelayedBlow(w, g != nullptr ? g->atk_dmg : 0);
        break;
    case 10:
        if (CountDown(w, step)) {
            CallNega2(0, 15, 8);
            FxReq(w, 60);
        }
        if (w.dmg_time > 0.0f) break;
        // StruggleOn is not called for this kind, so the loop animation can reach its end; that
        // end, or a change of animation, frees her and clears the ghost's grip.
        if (!(w.flags & PLYR_FLG_ANIME_END) && w.anime == HoldAnime(kLoop, w)) {
            SmallMotorAndGripCue();
        } else {
            ReleaseAnime(w);
            if (g != nullptr) g->hold_time = 0.0f;
        }
        break;
    default: break;
    }
}

// Gives the animation the recovery waits for, with a second accepted one for kinds 1, 8 and 9. The
// result -1 means the kind has no recovery, and Recover then leaves the mode alone.
int RecoveryAnime(const PLYR_WRK& w, int* second) {
    *second = -1;
    switch (w.attack_kind) {
    case 1:
    case 8:
    case 9: *second = PLYR_ANIME_STRUCK_BACK; return PLYR_ANIME_STRUCK_FRONT;
    case 5:
    case 6: return HoldAnime(kLoop, w);
    case 7: return PLYR_ANIME_FLUNG;
    case 3:
    case 4:
    case 10:
    case 11: return HoldAnime(kRelease, w);
    default: return -1;
    }
}

void Recover(PLYR_WRK& w) {
    int second;
    const int anime = RecoveryAnime(w, &second);
    if (anime < 0) return;
    // Stays in the recovery only while an expected animation is still running. Any other animation
    // counts as finished.
    if ((w.anime == anime || w.anime == second) && !(w.flags & PLYR_FLG_ANIME_END)) return;
    PlyrSetMode(PLYR_MODE_NORMAL, &w);
    EndPlyrApproachCameraCtrl();
    SetEffects(6, 1, 3);
}

// Adds the player's movement of this frame to the ghost, so the two stay together during the blow
// and the hold.
void FollowPlayer(const PLYR_WRK& w, ENE_WRK* g) {
    if (g == nullptr) return;
    for (int k = 0; k < 3; ++k) g->pos[k] += w.move_delta[k];
}

}  // namespace

// Columns are hold kinds, rows are picked by kLoop and kRelease. Kinds 12 and 13 read 0, the same
// as a kind out of range.
const uint8_t plyr_hold_anime[3][16] = {
    {128, 140, 109, 134, 137, 131, 112, 114, 115, 118, 122, 125, 0, 0, 109, 159},
    {129, 141, 110, 135, 138, 132, 113, 114, 116, 119, 123, 126, 0, 0, 110, 160},
    {130, 142, 111, 136, 139, 133, 130, 130, 117, 120, 124, 127, 0, 0, 111, 130},
};

int PlyrHoldLoopAnime(int hold_kind) {
    return hold_kind >= 0 && hold_kind < 16 ? plyr_hold_anime[kLoop][hold_kind] : 0;
}

// Runs one damage mode per call; a mode set by a handler is served on the next call. Before that
// it checks that the ghost still takes part.
void PlyrDamageCtrl() {
    PLYR_WRK& w = Cur();
    ENE_WRK* g = HoldGhost();
    // Kinds 1 and 8 need no ghost. For the others a missing ghost, or one not in state 3, ends the
    // hold.
    if (w.attack_kind != 1 && w.attack_kind != 8 && (g == nullptr || g->state != 3)) {
        const bool outside = w.mode < PLYR_MODE_DMG_START || w.mode > PLYR_MODE_DMG_RECOVER;
        // The comparison relies on the order start, hit, held, recover. A kind 3 hold that loses
        // its ghost while held goes to normal and the switch does nothing, but in the recovery the
        // mode is kept so that the animation can finish.
        const bool early_hold = w.mode <= PLYR_MODE_DMG_HELD && IsHoldKind(w.attack_kind);
        if (outside || early_hold) PlyrSetMode(PLYR_MODE_NORMAL, &w);
        w.flags &= ~kHeld;
        SetEffects(6, 1, 3);
        EndPlyrApproachCameraCtrl();
    }
    switch (w.mode) {
    case PLYR_MODE_DMG_START: Start(w); break;
    case PLYR_MODE_DMG_HIT:
        Hit(w, g);
        FollowPlayer(w, g);
        break;
    case PLYR_MODE_DMG_HELD:
        Held(w, g);
        FollowPlayer(w, g);
        break;
    case PLYR_MODE_DMG_RECOVER: Recover(w); break;
    default: break;
    }
}

// Each call advances both window clocks, so it must run only once a frame. Only character 0 has
// the flash and the second window.
int PlyrHoldEscapeCheck() {
    PLYR_WRK& w = Cur();
    const float step = PlyrGaugeTimeStep(GetAlbumSaveDisp());
    w.escape_time += step;
    w.escape_time2 += step;
    const bool chr0 = PlyrGetCurNo() == 0;
    const bool flash = chr0 && PlyrFlashInput();
    const float end1 = float(w.escape_start) + float(w.escape_len);
    const float end2 = float(w.escape_start2) + float(w.escape_len2);
    // The start is included and the end is not: a window at 17 with length 7 counts presses from
    // 17 up to just below 24. A call adds at most one press, even when a key and the flash come
    // together.
    if (w.escape_time >= w.escape_start && w.escape_time < end1) {
        const uint32_t keys = (pad_key[6] | pad_key[7]) & 0xFFFF;
        if (CheckPadTrgPlaySe(int(keys), -1, 0) || flash) ++w.escape_cnt;
    }
    if (chr0 && flash && w.escape_time2 >= w.escape_start2 && w.escape_time2 < end2) ++w.escape_cnt2;
    if (!chr0) return w.escape_time >= end1;
    return w.escape_time >= end1 && w.escape_time2 >= end2;
}

// Leaves the damage modes for the recoil, which PlyrMode8Ctrl returns to normal.
void PlyrHoldShakeOff() {
    const int photo = GetPhotoModeWrk()->GetMode();
    SndSePlayStd(kShakeOffSe);
    PlyrTurnFlagClear();
    EffPlyrHazeReq();
    EndPlyrApproachCameraCtrl();
    PlyrSet280Req(photo != 0 ? 2 : 1, 128, 30, 0, 10);
    SetPlyrAnime(PLYR_ANIME_SHAKE_OFF, 1, 255, 255, 0, 0.0f);
    PlyrSetMode(PLYR_MODE_RECOIL, nullptr);
}
