// The action button of each character, the flash and the stance.
#include "game/player/plyr_mdl.h"
#include "game/player/plyr_action.h"

#include <algorithm>

#include "game/common/lock_tbl.h"
#include "game/effect/effect.h"
#include "game/effect/effect_light.h"
#include "game/enemy/fly_ctrl.h"
#include "game/enemy/ene_alg.h"
#include "game/enemy/enemy.h"
#include "game/ingame/story_door.h"
#include "game/map/cam_stance.h"
#include "game/map/map_camera.h"
#include "game/map/map_camera_approach.h"
#include "game/photo/photo_mode.h"
#include "game/player/player.h"
#include "game/player/player_anime.h"
#include "game/player/player_internal.h"
#include "game/player/plyr_anime_no.h"
#include "game/player/plyr_dmg.h"
#include "game/player/plyr_equip.h"
#include "game/player/plyr_gauge.h"
#include "game/player/plyr_move.h"
#include "game/player/plyr_sight.h"
#include "game/system/pad_wrk.h"
#include "game/system/sys_wrk.h"

using namespace PlayerInternal;

// Time until the next flash. PlyrActionCtrl counts it down for whichever character is current, but
// not while a status or lock stops the action button.
float plyr_flash_wait = 0.0f;

namespace {

constexpr int kActionKey = 18, kCancelKey = 1;
constexpr int kLockFlash = 14;
constexpr int kFlashEffectKind = 27;
constexpr float kFlashWait = 43.0f;
// Flash charges by equipment level 0 to 3.
constexpr uint8_t kFlashNum[4] = {4, 8, 12, 16};
constexpr uint64_t kShakenOff = 1ull << 16;
// The ghost's own flags: its hidden bits are bits 0 and 4 of the second
// byte; bit 0 there is bit 8, the action lock, so the lock stands for it.
constexpr uint32_t kHidden = PlayerInternal::kEneNoNearest;
constexpr uint32_t kActLock = PlayerInternal::kEneActLock;
constexpr uint32_t kTouch = 0x80;  // bit 7 of the first flag byte
constexpr uint16_t kFlashRecover = 1000;
constexpr int kStanceDoorMode = 5;

bool Triggered(int action) { return CheckPadTrgPlaySe(int(pad_key[action] & 0xFFFF), -1, 0) != 0; }

bool FlashAnime(int a) { return a == PLYR_ANIME_FLASH_LOW || a == PLYR_ANIME_FLASH; }

// cmn is tested as well as the state, so a ghost without it is passed over.
bool ActivePresent(const ENE_WRK& e) { return e.state == 3 && e.cmn != nullptr; }

// A ghost the flash can drive back: visible, not locked in its action and
// in behaviour 1, 2 or 6.
bool Repellable(const ENE_WRK& e) {
    if (!ActivePresent(e) || (e.dat_flags & kHidden) || (e.dat_flags & kActLock)) return false;
    return e.act_no == 1 || e.act_no == 2 || e.act_no == 6;
}

void Effort(PLYR_WRK& w) { PlyrSePlay(&w, PLYR_SE_EFFORT, 100, 4096); }

void StickAsDpad(int on) { pad_wrk[0].stick_as_dpad = on; }

}  // namespace

int PlyrFlashAble() {
    return PlyrGetCurWrk() != nullptr && PlyrGetCurNo() == 0 && PlyrGetEquipLv(0) != 0 &&
           GetPhotoModeWrk()->IsFinderReady();
}

// PlyrFlashAble goes first because it makes sure there is a current record before Cur() is used. A
// press with no charge left, under the lock, or while the effect or flash animation still runs is
// dropped.
int PlyrFlashInput() {
    if (!PlyrFlashAble() || !Triggered(kActionKey)) return 0;
    const PLYR_WRK& w = Cur();
    return w.flash_num > 0 && !IsLockTblOn(kLockFlash) && !EffectModelKindIsSet(kFlashEffectKind) &&
           !FlashAnime(w.anime);
}

// Callers must have checked that a charge is left, as PlyrFlashInput does: one is taken here
// without a test.
void PlyrFlashRelease() {
    PLYR_WRK& w = Cur();
    const int photo = GetPhotoModeWrk()->GetMode();
    Effort(w);
    PlyrTurnFlagClear();
    EffPlyrHazeReq();
    // The ghost holding the player in a damage mode is left out of the first pass below. The range
    // check keeps a hold_ene that names no ghost from being used as an index.
    const ENE_WRK* holder = InDamage(w) && w.hold_ene < ENE_WRK_MAX ? &ene_wrk[w.hold_ene] : nullptr;
    for (ENE_WRK& e : ene_wrk)
        if (Repellable(e) && (e.flags & ENE_FLG_HOLD) && &e != holder) EneActSet(&e, 5);
    for (ENE_WRK& e : ene_wrk)
        if (ActivePresent(e) && (e.dat_flags & kTouch)) e.recover = kFlashRecover;
    // Repellable is asked again, so a ghost set to 5 above is also set to 4 here if it still
    // qualifies.
    for (ENE_WRK& e : ene_wrk)
        if (Repellable(e) && (e.flags & ENE_FLG_NO_DAMAGE)) EneActSet(&e, 4);
    FlyFadeAll();
    EndPlyrApproachCameraCtrl();
    --w.flash_num;
    // A longer wait already running is kept. The 30 is divided by the time scale, so a scale of 2
    // gives 15.
    w.ene_wait = std::max<uint16_t>(w.ene_wait, uint16_t(30.0f / GetFrameTimeScale()));
    // With the finder open the flash has no recoil: mode and animation stay as they are.
    if (w.flags & PLYR_FLG_FINDER) return;
    PlyrSetMode(PLYR_MODE_RECOIL, &w);
    PlyrSet280Req(photo != 0 ? 2 : 1, 128, 38, 0, 4);
    if (w.move_flags & PLYR_MV_ZONE3) SetPlyrAnime(PLYR_ANIME_FLASH_LOW, 0, 255, 255, 0, 0.0f);
    else SetPlyrAnime(PLYR_ANIME_FLASH, 2, 255, 255, 0, 0.0f);
}

int PlyrFlashIsReady() { return plyr_flash_wait <= 0.0f; }

// 255 stands for the current equipment level. Level 2 gives 12; a level outside 0 to 3 gives 4.
int PlyrFlashNumByLv(int lv) {
    if (lv == 255) lv = PlyrGetEquipLv(1);
    return kFlashNum[lv >= 0 && lv < 4 ? lv : 0];
}

// Fills record 0 even when another character is current, as the flash belongs to character 0.
void PlyrFlashNumInit() { plyr_wrk[0].flash_num = PlyrFlashNumByLv(255); }
void PlyrFlashNumSub(int n) { Cur().flash_num -= n; }
int PlyrGetFlashNum() { return PlyrGetCurWrk() != nullptr ? Cur().flash_num : 0; }

// True for character 0 in a flash animation, and for any character shaking off with its flag set.
int PlyrIsFlashRecoil() {
    const PLYR_WRK& w = Cur();
    if (PlyrGetCurNo() == 0 && FlashAnime(w.anime)) return 1;
    return (w.flags & kShakenOff) && w.anime == PLYR_ANIME_SHAKE_OFF;
}

// Returns 0 without touching the record when the stance is refused. Otherwise it widens the radius
// and makes the stick act as the direction pad; PlyrMode10End and PlyrMode10Cancel both undo these
// two.
int PlyrMode10Start(PLYR_WRK* wrk) {
    if (InDamage(*wrk) || PlyrOnMapObj(2) || PlyrOnMapObj(3) || PlyrOnMapObj(4)) return 0;
    if (MapDoorModeGet() != kStanceDoorMode) return 0;
    PlyrSetMode(PLYR_MODE_STANCE, wrk);
    wrk->flags |= PLYR_FLG_STANCE;
    SetPlyrAnime(PLYR_ANIME_STANCE_IN, 255, 255, 255, 1, 0.0f);
    PlyrTurnFlagClear();
    wrk->stance_time = 40.0f;
    CamStanceInit(wrk->rot[1]);
    wrk->radius = 7.2f;
    Effort(*wrk);
    StickAsDpad(1);
    return 1;
}

void PlyrMode10Ctrl(PLYR_WRK* wrk) {
    wrk->stance_time = std::max(wrk->stance_time - PlyrGaugeTimeStep(GetAlbumSaveDisp()), 0.0f);
    // The flag and the mode last until the closing animation has ended, not just until the button
    // is pressed.
    if (PlyrMode10AnimeEnd(wrk)) {
        wrk->flags &= ~PLYR_FLG_STANCE;
        PlyrSetMode(PLYR_MODE_NORMAL, wrk);
    }
}

void PlyrMode10End(PLYR_WRK* wrk) {
    // A press before the 40 set at the start has run down is ignored, and so is one during the
    // closing animation, which would otherwise begin its effects again.
    if (wrk->stance_time > 0.0f || wrk->anime == PLYR_ANIME_STANCE_OUT) return;
    Cur().radius = 4.8f;
    StickAsDpad(0);
    Effort(*wrk);
    if (wrk->flags & PLYR_FLG_STANCE) {
        ReqFinderInOverRap(8);
        SetPlyrAnime(PLYR_ANIME_STANCE_OUT, 255, 255, 255, 1, 0.0f);
    }
}

int PlyrMode10AnimeEnd(PLYR_WRK* wrk) {
    return wrk->anime == PLYR_ANIME_STANCE_OUT && (wrk->flags & PLYR_FLG_ANIME_END) != 0;
}
int PlyrIsMode10(PLYR_WRK* wrk) { return wrk->mode == PLYR_MODE_STANCE; }
int PlyrMode10IsStarting(PLYR_WRK* wrk) { return wrk->mode == PLYR_MODE_STANCE && wrk->anime == PLYR_ANIME_STANCE_IN; }

// Drops the stance at once without a closing animation. The mode is left as it is, so the caller
// has to set it.
void PlyrMode10Cancel(PLYR_WRK* wrk) {
    StickAsDpad(0);
    Cur().radius = 4.8f;
    wrk->flags &= ~PLYR_FLG_STANCE;
}

int PlyrCamAble() {
    const PLYR_WRK* w = PlyrGetCurWrk();
    return w != nullptr && w->mode != PLYR_MODE_DEATH && PlyrGetCurNo() == 1 && PlyrGetEquipLv(2) != 0 &&
           GetPhotoModeWrk()->IsFinderReady();
}

int PlyrCamInput() { return PlyrCamAble() && Triggered(kActionKey); }

void PlyrActionCtrl() {
    PLYR_WRK& w = Cur();
    // Returning here also holds plyr_flash_wait, so the wait grows by the time spent in these
    // states.
    if (w.status == 1 || w.status == 3 || w.status == 4 || IsLockTblOn(kLockControl)) return;
    plyr_flash_wait = std::max(plyr_flash_wait - 1.0f, 0.0f);
    switch (PlyrGetCurNo()) {
    case 1:
        if (PlyrCamInput()) {
            // The same button starts and ends the slow state, with PLYR_FLG_SLOW telling which is
            // due.
            if (w.flags & PLYR_FLG_SLOW) PlyrGaugeSlowEnd(GetAlbumSaveDisp());
            else PlyrGaugeSlowStart(GetAlbumSaveDisp());
        }
        break;
    case 2:
        // The action button both enters and leaves the stance, while the cancel button only leaves
        // it. Turning or a finder state blocks the action button.
        if (Triggered(kActionKey) && (w.mode == PLYR_MODE_NORMAL || w.mode == PLYR_MODE_STANCE) &&
            !(w.move_flags & PLYR_MV_TURN) && !(w.flags & PLYR_FLG_FINDER_ANY)) {
            if (w.mode == PLYR_MODE_STANCE) PlyrMode10End(&w);
            else PlyrMode10Start(&w);
        } else if (w.mode == PLYR_MODE_STANCE && Triggered(kCancelKey)) {
            PlyrMode10End(&w);
        }
        break;
    default:
        // A press during the wait is dropped, not remembered.
        if (!PlyrFlashInput() || plyr_flash_wait > 0.0f) break;
        // Either the character is in normal mode, turning neither in this frame nor the last and
        // not opening or closing the finder, or the finder is open, which needs none of these.
        if ((w.mode == PLYR_MODE_NORMAL && !(w.move_flags & PLYR_MV_TURN) && !(w.move_flags_prev & PLYR_MV_TURN) &&
             !(w.flags & (PLYR_FLG_FINDER_START | PLYR_FLG_FINDER_END))) ||
            (w.flags & PLYR_FLG_FINDER)) {
            PlyrFlashRelease();
            plyr_flash_wait = kFlashWait;
        }
        break;
    }
}
