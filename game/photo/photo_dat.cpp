// The photo sequence: phase 33's step table and its steps.
#include "game/photo/photo_dat.h"

#include <cstring>

#include "game/2d/BpCtl.h"
#include "game/2d/g2d_draw.h"
#include "game/2d/layout_anim.h"
#include "game/2d/layout_msg.h"
#include "game/common/lock_tbl.h"
#include "game/effect/effect.h"
#include "game/effect/effect_flash.h"
#include "game/effect/effect_seal_door.h"
#include "game/enemy/ene_frame.h"
#include "game/file/fileload.h"
#include "game/file/filetable.h"
#include "game/graph3d/gra3dSGD.h"
#include "game/ingame/ingame.h"
#include "game/ingame/ingame_wrk.h"
#include "game/ingame/soul_list.h"
#include "game/map/MapObjWrk.h"
#include "game/menu/doc_flag.h"
#include "game/photo/finder_view.h"
#include "game/photo/photo_make.h"
#include "game/photo/photo_mode.h"
#include "game/photo/photo_obj.h"
#include "game/photo/story_develop.h"
#include "game/player/player.h"
#include "game/player/plyr_wrk.h"
#include "game/sound/snd_ctrl.h"
#include "game/sound/stream_auto.h"
#include "game/system/gphase.h"
#include "game/system/heap.h"
#include "game/system/sys_wrk.h"
#include "vantor/vantor_log.h"

// Takes a filed photo from the first flash to the return to play, one step a frame. PhotoSeqStart
// fills photo_wrk; RunStep then finds the table row for its step, draws the scene if the row asks
// for it and calls the handler, which picks the next step. A plain photo runs 0, 1, 3, 7, 13, 14;
// a loaded hint runs 0, 4 to 10, 13, 14; a seal burn puts 11 and 12 between 13 and 14. The steps
// share one wait counter, so a step sets it for the one that counts it down.
PHOTO_WRK photo_wrk;

namespace {

constexpr int kPanelX = 128, kPanelY = 96;
constexpr int kHintWait = 50;
constexpr int kEndWait = 10;

PHOTO_WRK& W() { return photo_wrk; }

bool Furn() { return (W().mode & PHOTO_MODE_FURN) != 0; }
bool NoDevelop() { return (W().flags & PHOTO_FLG_NODEV) != 0; }
bool Type3() { return W().dat != nullptr && W().dat->type == PHOTO_OBJ_SPOT3; }

int FrameNo() { return GetSysWrk()->frame_count; }

// Shows the last finished image again.
void Freeze() {
    // The two page arguments swap with the frame's parity: an even frame passes 4480 then 0, an
    // odd one 0 then 4480.
    const int n = FrameNo();
    LocalCopyLtoL(0, n % 2 == 0 ? 4480 : 0, n % 2 != 0 ? 4480 : 0);
}

void FlashPageCopy() { LocalCopyLtoL(3, FrameNo() % 2 != 0 ? 4480 : 0, PHOTO_FLASH_PAGE); }

// The flash and the develop wait: short while a ghost fights.
void FlashTiming() {
    const PLYR_WRK* p = PlyrGetCurWrk();
    const bool battle = p != nullptr && (p->flags & PLYR_FLG_BATTLE) != 0;
    // StepDevelop leaves on the frame that finds 0, so 60 lasts 61 frames. The field is an int8_t,
    // so no wait may pass 127.
    W().wait = int8_t(battle ? 20 : 60);
    ScreenFlashWhite(battle ? 19 : 59);
}

void PhotoFlashStart() {
    FlashTiming();
    FlashPageCopy();
    Freeze();
}

// The develop panel's brightness: kind 3 shows dim, a type-3 subject full.
int DevelopAlpha() {
    // Tested before NoDevelop, so a type-3 subject stays at 100 even in a kind 3 photo.
    if (Type3()) return 100;
    return NoDevelop() ? 3 : 100;
}

// The pointer is cleared after the free, so calling this again with nothing loaded does no harm.
void FreeHint() {
    if (W().hint != nullptr) heapCtrlFree(GetSystemHeapWrkP(), W().hint);
    W().hint = nullptr;
}

// Starts loading the subject's hint picture; false when there is none to
// load (no file, or no room for it).
bool HintLoad(int file) {
    FreeHint();
    const int size = GetFileSize(file);
    if (size <= 0) {
        Vantor_LogPrintf("<<<Warning photo hint file %d absent, shown without it\n", file);
        return false;
    }
    W().hint = heapCtrlMalloc(GetSystemHeapWrkP(), size);
    if (W().hint == nullptr) {
        Vantor_LogPrintf("<<<Warning photo hint file %d: no heap block of %d bytes, shown without it\n", file, size);
        return false;
    }
    // This only requests the load; StepHintLoadWait waits for it to end, so the block has to stay
    // allocated until then.
    if (LoadReq(file, W().hint) < 0) {
        Vantor_LogPrintf("<<<Warning photo hint file %d not loaded, shown without it\n", file);
        FreeHint();
        return false;
    }
    return true;
}

void DrawHint(int mode) {
    const PHOTO_OBJ_DAT* d = W().dat;
    if (d == nullptr || W().hint == nullptr) return;
    int alpha = PhotoHintAlpha(mode, W().wait, 128);
    // Style 0 gives 2, style 1 gives 3 and any other 0; a type-3 subject adds 4, making 6, 7 or 4,
    // and its full alpha of 128 drops to 102.
    int variant = d->style == 0 ? 2 : d->style == 1 ? 3 : 0;
    if (Type3()) {
        alpha = int(float(alpha) * 0.8f);
        variant += 4;
    }
    DrawPhotoHinttex(kPanelX, kPanelY, 384, 256, alpha, W().hint, variant, Type3() ? 1 : 0);
}

void StoryScreenEffectsOn() { eff_wrk.story_scr_on = 1; }

void UpdateRooms(int mask) {
    MapObjUpdateRoom(0, mask);
    MapObjUpdateRoom(1, mask);
}

int StepSubject() {
    PHOTO_WRK& w = W();
    w.step = 1;
    // No step leads back to 0, so a sequence looks up just the first subject, though StepEnd marks
    // up to 16 as photographed.
    if (w.index < w.def.hint_num && w.index < 16) {
        w.dat = PhotoObjGetDat(w.def.hint[w.index]);
        ++w.index;
        if (w.dat != nullptr) w.flags |= PHOTO_FLG_DAT;
        if (w.dat != nullptr && !Furn()) {
            // The low half is read as a signed number, so 0xFFFF becomes -1, meaning no hint file.
            const int file = int16_t(w.dat->hint_file & 0xFFFF);
            // If the load cannot start, step stays 1 and the photo develops without a hint; dat is
            // kept, so StepEnd still books the subject.
            if (file >= 0 && HintLoad(file)) {
                w.mode |= PHOTO_MODE_HINT;
                w.step = 4;
            }
        }
    }
    // StepEnd undoes this with LockTblDec(13) on its first frame.
    LockTblInc(13);
    UpdateRooms(4);
    return 0;
}

int StepFlash() {
    if (Furn()) {
        DrawSpecialFurnPhoto(kPanelX, kPanelY);
        W().step = 2;
        return 0;
    }
    FlashPageCopy();
    FlashTiming();
    W().step = 3;
    return 0;
}

int StepFurnFlash() {
    PhotoFlashStart();
    W().step = 3;
    return 0;
}

void DevelopStart() {
    DispPhotoFrame1(kPanelX, kPanelY, 0, DevelopAlpha());
    DrawPhotoFrame(kPanelX, kPanelY);
}

int StepDevelopStart() {
    DevelopStart();
    W().step = 7;
    return 0;
}

int StepHintLoadWait() {
    if (IsLoadEndAll()) W().step = 5;
    Freeze();
    return 0;
}

int StepHintFlash() {
    PhotoFlashStart();
    W().step = 6;
    return 0;
}

int StepHintDevelop() {
    DevelopStart();
    Freeze();
    W().step = 7;
    return 0;
}

int StepDevelop() {
    PHOTO_WRK& w = W();
    DispPhotoFrame1(kPanelX, kPanelY, 1, DevelopAlpha());
    DrawPhotoFrame(kPanelX, kPanelY);
    if (w.wait-- > 0) return 0;
    // With neither a hint nor furniture there is nothing to show after developing, so steps 8 to
    // 10 are skipped.
    if (w.mode & (PHOTO_MODE_HINT | PHOTO_MODE_FURN)) {
        w.step = 8;
        w.wait = kHintWait;
        PhotoModeSePlay(8, 100, 4096);
        if (w.dat != nullptr && w.dat->voice >= 0) {
            const int v = w.dat->voice;
            w.voice = StreamAutoPlayPitch(v, v + 1, 13, 1, 0, SndConvVolume(100), 0, nullptr, 4096);
        }
        // PHOTO_MODE_FURN has to stay set, because the hint steps still ask Furn().
        w.mode &= ~PHOTO_MODE_HINT;
    } else {
        w.step = 13;
    }
    return 0;
}

int StepHintIn() {
    PHOTO_WRK& w = W();
    // The panel fades as the hint comes in: wait 50 gives panel 100 and hint 0, wait 25 gives 50
    // and 64, wait 0 gives 0 and 128.
    int alpha = NoDevelop() ? 3 : w.wait * 2;
    if (Type3() || Furn()) alpha = 100;
    DispPhotoFrame1(kPanelX, kPanelY, 2, alpha);
    if (!Furn()) DrawHint(0);
    DrawPhotoFrame(kPanelX, kPanelY);
    if (w.wait-- > 0) return 0;
    // The decrement has left wait at -1 by now. Putting it back to 0 holds the hint at 128; at -1
    // PhotoHintAlpha would give 128 * 51 / 50 = 130.
    if (w.voice != -1 && StreamAutoIsPlaying(w.voice)) {
        w.wait = 0;  // held while the voice speaks
        return 0;
    }
    w.step = 9;
    w.wait = kHintWait;
    return 0;
}

int StepHintMsg() {
    PHOTO_WRK& w = W();
    int alpha = NoDevelop() ? 3 : 0;
    if (Type3() || Furn()) alpha = 100;
    DispPhotoFrame1(kPanelX, kPanelY, 2, alpha);
    DrawHint(1);
    DrawPhotoFrame(kPanelX, kPanelY);
    bool done = false;
    if (w.dat == nullptr || w.dat->msg[0] < 0) {
        // Without a message the hint simply stands until the count runs out.
        done = w.wait-- <= 0;
    } else if (w.wait == kHintWait) {
        // A wait of exactly kHintWait marks the first frame. The decrement to 49 keeps the window
        // from being opened again, and from then on the window's state decides the end, not the
        // count.
        w.window = LayoutAnimStart(5, 0);
        Anim2dMsgSet(w.dat->msg[0], w.dat->msg[1]);
        Anim2dMsgSetType(2);
        --w.wait;
    } else if (w.window == -1 || LayoutAnimGetState(w.window) == 4) {
        if (w.window != -1) LayoutAnimReset(w.window);
        w.window = -1;
        done = true;
    }
    if (done) {
        // The hint fades out over the full 50 frames whichever way it ended.
        w.wait = kHintWait;
        // The path straight to 13 skips StepHintOut and its FreeHint, so a hint loaded for a kind
        // 3 photo stays on the heap until the next PhotoSeqStart.
        w.step = Furn() || NoDevelop() ? 13 : 10;
    }
    LayoutAnimMain();
    BpCtlMain();
    return 0;
}

int StepHintOut() {
    PHOTO_WRK& w = W();
    // The reverse of StepHintIn: the panel climbs from 0 to 100 while the hint falls from 128 to
    // 0.
    int alpha = NoDevelop() ? 3 : (kHintWait - w.wait) * 2;
    if (Type3()) alpha = 100;
    DispPhotoFrame1(kPanelX, kPanelY, 2, alpha);
    DrawHint(2);
    DrawPhotoFrame(kPanelX, kPanelY);
    if (w.wait-- > 0) return 0;
    FreeHint();
    w.step = 13;
    return 0;
}

int StepSealBurnStart() {
    PHOTO_WRK& w = W();
    DispPhotoFrame1(kPanelX, kPanelY, 3, 100);
    // Counts down the kEndWait that StepCapture set, then starts the burn.
    if (w.wait-- > 0) return 0;
    w.wait = kHintWait;
    w.step = 12;
    EffSealDoorBurnLoad(0);
    PhotoObjHoldAlpha();
    return 0;
}

int StepSealBurnWait() {
    if (EffSealDoorBurnIsEnd()) {
        EffSealDoorBurnRelease();
        // StepEnd does its booking only on a frame where wait equals kEndWait, so the count must
        // be set afresh here; any other value would skip the booking and the unlock.
        W().wait = kEndWait;
        W().step = 14;
        StoryScreenEffectsOn();
    }
    return 0;
}

int StepCapture() {
    PHOTO_WRK& w = W();
    Freeze();
    PhotoStepCapture(w.def.slot);
    Freeze();
    LocalCopyLtoB(0, 0, FrameNo() % 2 == 0 ? 4480 : 0);
    UpdateRooms(2);
    if (w.def.seal_burn != 0) {
        w.step = 11;
    } else {
        StoryScreenEffectsOn();
        w.step = 14;
    }
    // Serves both ways out: the delay before the seal burn, or the first-frame mark of StepEnd.
    w.wait = kEndWait;
    return 0;
}

// What the photographed subject brings: special film, document, soul.
void BookSubject(const PHOTO_OBJ_DAT& d) {
    // A negative number means the subject brings nothing of that sort; 0 is a real number.
    if (d.film >= 0) DevelopFilmShoot(d.film, GetPlyrAreaNo(), ingame_wrk.map_place);
    if (d.doc >= 0) DocFlagSet(d.doc);
    if (d.soul >= 0) SoulListSetHave(d.soul);
}

int StepEnd() {
    PHOTO_WRK& w = W();
    PlyrClear234();
    FinderViewCameraCtrl();
    EnemyMain();
    // True on the first frame only, as wait falls on each call, so the subject is booked and the
    // lock released once.
    if (w.wait == kEndWait) {
        Freeze();
        for (int i = 0; i < w.def.hint_num && i < 16; ++i) PhotoObjSetPhotographed(w.def.hint[i]);
        if ((w.flags & PHOTO_FLG_DAT) && w.dat != nullptr) BookSubject(*w.dat);
        const int se = GetPhotoModeWrk()->end_se;
        if (se != 0) SndSePlayStd(uint32_t(se));
        eff_wrk.photo_seq = 0;
        LockTblDec(13);
    } else {
        DispPhotoFrame1(kPanelX, kPanelY, 3, 100);
    }
    // From 10 down to 0 the step runs 11 frames and returns 1 on the last.
    return w.wait-- <= 0 ? 1 : 0;
}

const PHOTO_STEP* FindStep(int step) {
    for (const PHOTO_STEP* r = photo_step_tbl; r->step != -1; ++r)
        if (r->step == step) return r;
    return nullptr;
}

}  // namespace

// FindStep matches the step number, not the position, and stops at the -1 row, which therefore has
// to stay last. A draw value of 0 still calls IngameDrawSub; ~0u leaves it out.
const PHOTO_STEP photo_step_tbl[16] = {
    {0, StepSubject, 0x2000},       {1, StepFlash, 0x2000},         {2, StepFurnFlash, 0x2080},
    {3, StepDevelopStart, ~0u},     {4, StepHintLoadWait, 0x2000},  {5, StepHintFlash, 0x80},
    {6, StepHintDevelop, ~0u},      {7, StepDevelop, ~0u},          {8, StepHintIn, ~0u},
    {9, StepHintMsg, ~0u},          {10, StepHintOut, ~0u},         {11, StepSealBurnStart, 0x80},
    {12, StepSealBurnWait, 0x80},   {13, StepCapture, ~0u},         {14, StepEnd, 0},
    {-1, nullptr, ~0u},
};

int PhotoHintAlpha(int mode, int wait, int full) {
    // For full 128 and wait 25, modes 0 and 2 both give 64. A wait above 50 gives full in every
    // mode, and an unknown mode gives 0.
    if (wait > kHintWait || mode == 1) return full;
    if (mode == 0) return full * (kHintWait - wait) / kHintWait;
    if (mode == 2) return full * wait / kHintWait;
    return 0;
}

// PhotoSeqStart sets the furniture and no-development flags but does not clear them, so they carry
// over until this runs.
void PhotoSeqReset() {
    photo_wrk.flags &= uint8_t(~PHOTO_FLG_NODEV);
    photo_wrk.mode = 0;
}

void PhotoSeqStart(PHOTO_WRK_DEF* def) {
    PHOTO_WRK& w = W();
    if (def->kind == 3) w.flags |= PHOTO_FLG_NODEV;
    if (def->kind == 2) w.mode |= PHOTO_MODE_FURN;
    w.flags &= uint8_t(~PHOTO_FLG_DAT);
    w.step = 0;
    w.wait = 1;
    // The definition is copied, so the caller's may go once this returns.
    w.def = *def;
    w.voice = -1;
    // A hint picture kept by a path that did not fade it out goes now.
    FreeHint();
    w.dat = nullptr;
    w.index = 0;
    w.window = -1;
    eff_wrk.story_scr_on = 0;
}

namespace {

// One step; `step` gets the step that ran (-1 for none).
int RunStep(int* ran) {
    const PHOTO_STEP* row = FindStep(W().step);
    *ran = -1;
    // An unknown step does nothing and returns 0, so the sequence would not end.
    if (row == nullptr) return 0;
    if (row->draw != ~0u) IngameDrawSub(row->draw);
    *ran = row->step;
    return row->handler();
}

}  // namespace

int PhotoMain() {
    int ran;
    const int r = RunStep(&ran);
    // Results of the other steps are dropped, so only StepEnd can report the end.
    return ran == 14 ? r : 0;
}

int init_Story_Photo() {
    // Remembers the current phase, which one_Story_Photo requests when the sequence ends.
    W().ret_phase = GetGPhaseCtrl()->current;
    eff_wrk.photo_seq = 1;
    return 1;
}

int one_Story_Photo() {
    int ran;
    const int r = RunStep(&ran);
    if (ran == 14 && r != 0) {
        _SetPREVIOUSTRI2PRIM(nullptr);
        GPhaseCtrlRequest(W().ret_phase, 0);
        return 1;
    }
    // Drawn after the step, so the flash lies over what the step has drawn.
    ScreenFlashDraw();
    return 0;
}

int end_Story_Photo() { return 1; }
