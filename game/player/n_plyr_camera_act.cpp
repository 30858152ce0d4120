// The companions' behaviours that the action script starts and branches on:
// idling at a label, watching the player come near, greeting, reporting the
// story's rewards and two kinds of chat. A talk locks the player, frames the
// pair with an event camera behind a short screen effect, turns the player
// to the companion, says a line and undoes it all in reverse; what a talk
// holds is noted in the act so that a restarted script can let it go.
#include "game/2d/fade.h"
#include "game/2d/layout_anim.h"
#include "game/2d/layout_msg.h"
#include "game/common/lock_tbl.h"
#include "game/common/utility.h"
#include "game/effect/effect.h"
#include "game/ingame/ev_queue.h"
#include "game/photo/finder_view.h"
#include "game/player/n_plyr_camera.h"
#include "game/player/player.h"
#include "game/player/plyr_wrk.h"
#include "game/system/gphase.h"
#include "game/system/pad_wrk.h"
#include "game/system/sys_wrk.h"

namespace {

// Each bit marks something taken that must be given back: Lock, CamStart and EffOn set theirs,
// while Unlock, CamEnd and EffCut clear them. PlyrCameraTalkAbort releases by these bits, so a new
// kind of hold needs its own bit and its own branch there.
constexpr uint8_t kHoldLock = 1, kHoldCamera = 2, kHoldEffect = 4;
// kTalking spans the whole talk. kSpeaking spans only the line, or both lines of a report, and is
// set and cleared inside it.
constexpr uint8_t kTalking = 1, kSpeaking = 2;
constexpr int kTalkEffect = 6;
// kViewCat refuses a new talk in PlyrCameraTalkEnable; kViewTalk is raised and dropped together
// with the talk lock.
constexpr uint32_t kViewCat = 1u << 1, kViewTalk = 1u << 3;
// Bits 22, 23 and 24 of the player's flags; one of them set is enough for PlyrCameraTalkCheck to
// refuse.
constexpr uint64_t kFinderBits = 7ull << 22;

// The cast holds only while the act is the first member of PLYR_CAMERA_WRK. The result is compared
// as an address and not read through.
PLYR_CAMERA_WRK* Work(PLYR_CAMERA_ACT* a) { return reinterpret_cast<PLYR_CAMERA_WRK*>(a); }

// Gives 0 to n-1 whatever the generator returns, and 0 for an empty range. Draw(100) > 24 is
// therefore true for 75 of the 100 values.
int Draw(int n) {
    if (n <= 0) return 0;
    const int r = GetRandValIByF(n);
    return r < 0 ? 0 : r >= n ? n - 1 : r;
}

bool QueueHas(int q) { return EvQueueGetNext(q) >= 0; }

// One second of frames.
int8_t CamFrames() { return GetPALMode() ? 50 : 60; }

void Lock(PLYR_CAMERA_ACT* a) {
    // The lock table counts, so a second Lock without this test would leave four counts raised
    // after the single Unlock.
    if (a->holds & kHoldLock) return;
    PlyrCameraTalkLock();
    a->holds |= kHoldLock;
}

void Unlock(PLYR_CAMERA_ACT* a) {
    // Several paths of one talk reach Unlock, such as CamCountdown and the end of the line; the
    // first one releases and the others do nothing.
    if (!(a->holds & kHoldLock)) return;
    PlyrCameraTalkUnlock();
    a->holds &= uint8_t(~kHoldLock);
}

void EffOn(PLYR_CAMERA_ACT* a) {
    // eff_cnt is left alone here: a talk zeroes it before the camera starts, and CamOff needs it
    // still standing at 16.
    SetEffects(kTalkEffect, 2, 16);
    a->holds |= kHoldEffect;
}

void EffCut(PLYR_CAMERA_ACT* a) {
    CutEffects(kTalkEffect);
    a->holds &= uint8_t(~kHoldEffect);
}

bool CamStart(PLYR_CAMERA_ACT* a, int kind, int camera) {
    // On false nothing is held, and the caller goes on with the talk without a camera.
    if (camera == -1 || PlyrCameraEvCamStart(a->npc, kind, int8_t(camera), a->label) == 0) return false;
    a->holds |= kHoldCamera;
    return true;
}

void CamEnd(PLYR_CAMERA_ACT* a) {
    PlyrCameraEvCamEnd();
    a->holds &= uint8_t(~kHoldCamera);
}

// The camera ends behind the talk effect, which then counts down.
void CamOff(PLYR_CAMERA_ACT* a) {
    CamEnd(a);
    // The count still stands at 16 from EffUp. That value makes the fall last 16 calls and keeps
    // the closing steps waiting for it.
    EffOn(a);
}

// The effect counter rises one a frame; at 16 the effect is cut. True then.
bool EffUp(PLYR_CAMERA_ACT* a) {
    // From 0, fifteen calls return false and the sixteenth cuts the effect and returns true. The
    // count then stays at 16, which later steps read as "a camera is up".
    if (a->eff_cnt < 16) ++a->eff_cnt;
    if (a->eff_cnt < 16) return false;
    EffCut(a);
    return true;
}

// The effect counter runs down; at 0 the effect is cut. True at 0.
bool EffDown(PLYR_CAMERA_ACT* a) {
    // A count already at 0 returns true at once without another cut, so a talk that had no camera
    // passes straight through.
    if (a->eff_cnt > 0 && --a->eff_cnt == 0) EffCut(a);
    return a->eff_cnt <= 0;
}

void TalkSet(PLYR_CAMERA_ACT* a, uint8_t bits) { PlyrCameraTalkFlgSet(a->npc, bits); }
void TalkClr(PLYR_CAMERA_ACT* a, uint8_t bits) { PlyrCameraTalkFlgClr(a->npc, bits); }

void GazeOn(PLYR_CAMERA_ACT* a, int range) {
    PlyrCameraSetEyeTarget(a->npc, 1);
    PlyrCameraSetEyePos(a->npc, nullptr, range);
}

void GazeOff(PLYR_CAMERA_ACT* a) {
    PlyrCameraSetEyeTarget(a->npc, 0);
    PlyrCameraSetEyePos(a->npc, nullptr, 0);
}

// Companion 0's motion 38 keeps its head on the player within its range.
void DoorGaze(PLYR_CAMERA_ACT* a) { GazeOn(a, a->npc == 0 && a->wait_mot == 38); }

// Waits for the door motion: companion 0's motion 38 to its end, then
// motion 16; any other one until its animation flag 2. True when done.
bool DoorMotionDone(PLYR_CAMERA_ACT* a) {
    // A negative wait_mot means the label has no door motion; waiting for a flag would then watch
    // some unrelated motion.
    if (a->wait_mot < 0) return true;
    if (a->npc == 0 && a->wait_mot == 38) {
        if (PlyrCameraMotIsEnd(a->npc) == 0) return false;
        PlyrCameraNpc0Mot16(a->npc);
        return true;
    }
    return PlyrCameraMotGetCtrl2(a->npc) != 0;
}

// A label without the wanted motion counts as finished, so no step waits for a motion that never
// started.
bool MotDone(PLYR_CAMERA_ACT* a) { return a->wait_mot < 0 || PlyrCameraMotIsEnd(a->npc) != 0; }

// Returns the motion started, or -1 when the label has none of that kind. The kinds are 0 base, 1
// idle variant, 2 greet, 3 report, 4 door, 5 return and 6 special.
int Play(PLYR_CAMERA_ACT* a, int kind, int blend) {
    return PlyrCameraLabelMotPlay(a->npc, kind, a->label, int8_t(blend));
}

// 60 to 359 frames until the next idle variant.
void IdleCountdown(PLYR_CAMERA_ACT* a) { a->idle_wait = uint16_t(60 + Draw(300)); }

// Idle talk and chat 3 count their camera down from step 3 on: at its end
// the camera goes off behind the effect, whose end lets the player go.
void CamCountdown(PLYR_CAMERA_ACT* a) {
    // cam_cnt above 0 counts the camera's time, 0 lets the effect fall, and -1 freezes both. With
    // 60 frames the camera goes off at the 60th call and the player is let go 16 calls later, at
    // the 76th.
    if (a->cam_cnt > 0) {
        if (--a->cam_cnt == 0) CamOff(a);
    } else if (a->cam_cnt == 0 && a->eff_cnt > 0) {
        if (--a->eff_cnt == 0) {
            EffCut(a);
            Unlock(a);
            PlyrCameraPlyrLookEnd();
        }
    }
}

// A camera kept for a message window (countdown -1) ends with the line.
void CamAfterWindow(PLYR_CAMERA_ACT* a) {
    // A cam_cnt of 0 or more means CamCountdown is ending the camera, or has ended it, so it must
    // not be ended a second time here.
    if ((a->holds & kHoldCamera) == 0 || a->cam_cnt >= 0) return;
    // CamCountdown lowers the effect only at 0. Left at -1, eff_cnt would stay at 16 and the last
    // step would wait forever.
    a->cam_cnt = 0;
    CamOff(a);
}

// A sequence over early lets go of whatever it holds.
int EndEarly(PLYR_CAMERA_ACT* a) {
    // The 1 is handed on by the step functions as "sequence over", so the script leaves a
    // companion that has lost its label.
    PlyrCameraTalkAbort(a);
    return 1;
}

// The talk with a camera (idle talk and chat 3), step 1: true with camera.
bool TalkCamera(PLYR_CAMERA_ACT* a, int kind) {
    a->eff_cnt = 0;
    // The line is chosen before it is spoken because the camera depends on it; step 3 then speaks
    // this same line.
    a->line = int8_t(PlyrCameraPickSerif(a->npc, kind));
    // Without a camera the player is not locked and cam_cnt keeps the -1 set before the talk, so
    // no countdown starts.
    if (!CamStart(a, kind, PlyrCameraGetSerifCam(a->npc, kind, a->line))) {
        PlyrCameraPlyrTurn(a->npc, 0);
        return false;
    }
    EffOn(a);
    // Set now but counted only from step 3, so the rise of the effect does not shorten the
    // camera's second.
    a->cam_cnt = CamFrames();
    Lock(a);
    PlyrCameraPlyrTurn(a->npc, 1);
    return true;
}

// Runs as state 5 of the idle behaviour, one step a call, and hands back to state 1 itself. Steps
// 1 and 2 set up the camera, 3 speaks, 4 waits for the line and 5 for the effect.
void IdleTalk(PLYR_CAMERA_ACT* a) {
    if (a->step >= 3) CamCountdown(a);
    switch (a->step) {
    case 0:
        a->step = 1;
        break;
    case 1:
        a->step = TalkCamera(a, 5) ? 2 : 3;
        break;
    case 2:
        if (EffUp(a)) a->step = 3;
        break;
    case 3:
        PlyrCameraSerifStart(a->npc, 5, a->line, 0);
        // With a message window open the camera must last as long as the line, so its countdown is
        // frozen; CamAfterWindow ends it.
        if (a->msg_slot != -1) a->cam_cnt = -1;
        a->step = 4;
        break;
    case 4: {
        // Read before the end check, so the choice below does not depend on what that call does to
        // the slot.
        const bool window = a->msg_slot != -1;
        if (PlyrCameraSerifIsEnd(a->npc) == 0) break;
        CamAfterWindow(a);
        if (window) Unlock(a);
        // A line without a window can end while the camera's second is still running. CamCountdown
        // then lets the player go, and step 5 waits for it.
        if (a->eff_cnt > 0 && !window) {
            a->step = 5;
            break;
        }
        PlyrCameraPlyrLookEnd();
        a->step = 5;
        // At 0 there was no camera, or its effect has already run out, so the talk closes in this
        // same call.
        if (a->eff_cnt == 0) {
            TalkClr(a, kTalking);
            a->state = 1;
        }
        break;
    }
    default:
        if (a->eff_cnt > 0) break;
        TalkClr(a, kTalking);
        PlyrCameraPlyrLookEnd();
        a->state = 1;
        break;
    }
}

}  // namespace

// ---------------------------------------------------------------------------
// Conditions

int PlyrCameraQueue0Ready(int n) { return n == 0 && QueueHas(0); }
// Both queues are asked for companion 0 alone; another companion gets 0 even when entries wait.
int PlyrCameraQueue1Ready(int n) { return n == 0 && QueueHas(1); }

// The gate shared by the talk checks. Because the talk lock raises table entry 3, which is tested
// here, no new talk passes while one holds the player.
int PlyrCameraTalkEnable(PLYR_CAMERA_ACT* act) {
    if (PlyrCameraIsActive(act->npc) == 0 || act->label < 0 || IsLockTblCnt(3) != 0) return 0;
    const GPHASE_CTRL* g = GetGPhaseCtrl();
    // The phase of the leaf, when there is one, goes before the current phase.
    if (g == nullptr || (g->leaf != nullptr ? g->leaf->phase : g->current) != 32) return 0;
    const PLYR_WRK* p = PlyrGetCurWrk();
    return p != nullptr && (p->view_bits & kViewCat) == 0;
}

int PlyrCameraTalkCheck(int n) {
    const PLYR_WRK* p = PlyrGetCurWrk();
    if (p == nullptr || (p->flags & kFinderBits) != 0 || (p->move_flags & PLYR_MV_TURN) != 0) return 0;
    // Bit 2 of the sight result is required to speak to a companion, while watching and chat 3 ask
    // for bit 1.
    if ((PlyrCameraSightCheck(n, 40.0f, 45.0f) & 2) == 0) return 0;
    // The button comes last, so a press is looked at only once the player's state and the sight
    // check allow a talk.
    return CheckPadTrgPlaySe(int(pad_key[0]), -1, 0) != 0;
}

void PlyrCameraTalkLock() {
    if (PLYR_WRK* p = PlyrGetCurWrk()) p->view_bits |= kViewTalk;
    // These calls count, so each needs one PlyrCameraTalkUnlock. Behaviours go through Lock and
    // Unlock, whose bit keeps the pair even.
    for (int id : {3, 19, 15, 16}) LockTblInc(id);
}

void PlyrCameraTalkUnlock() {
    if (PLYR_WRK* p = PlyrGetCurWrk()) p->view_bits &= ~kViewTalk;
    // Must name the same four entries as the lock. A missing player skips only the view bit, so
    // the counts still balance.
    for (int id : {3, 19, 15, 16}) LockTblDec(id);
}

// Lets go of only what the act's bits say is held, so it may be called at any step, or twice.
void PlyrCameraTalkAbort(PLYR_CAMERA_ACT* act) {
    if (act->holds & kHoldCamera) CamEnd(act);
    if (act->holds & kHoldEffect) EffCut(act);
    if (act->holds & kHoldLock) {
        Unlock(act);
        PlyrCameraPlyrLookEnd();
    }
    act->eff_cnt = 0;
    // The companion's talk flags are cleared only if this act is the one inside its live work; an
    // act kept elsewhere leaves them alone.
    if (PLYR_CAMERA_WRK* w = GetPlyrCameraWrk(act->npc); w == Work(act)) w->talk = 0;
}

// Motion and face are set together, as PlyrCameraLabelMotPlay does, so the expression does not
// stay behind from the previous motion.
void PlyrCameraNpc0Mot16(int n) {
    if (n != 0) return;
    PlyrCameraMotPlay(0, 16, 1);
    PlyrCameraFacialCall(0, int8_t(PlyrCameraGetMotFace(0, 16)));
}

int PlyrCameraIsWatching(PLYR_CAMERA_ACT* act, int sight) {
    // Idle and watch both use state 3 for "the player is near", which lets this and the talk
    // checks serve either behaviour.
    if (act->state != 3) return 0;
    return sight == 0 || (PlyrCameraSightCheck(act->npc, 40.0f, 45.0f) & 1) != 0;
}

int PlyrCameraGreetCheck(PLYR_CAMERA_ACT* act) {
    return PlyrCameraTalkEnable(act) != 0 && PlyrCameraLabelDoorCheck(act->npc, 0, act->label) != 0;
}

int PlyrCameraGreetCond(PLYR_CAMERA_ACT* act) {
    // A latch: 0 becomes 1 when the player enters the greet rectangle and stays so after he leaves
    // it. PlyrCameraGreetStep sets 2 at its end, so a greeting already given also reads as true.
    if (act->greet_state == 0 && PlyrCameraGreetCheck(act) != 0) act->greet_state = 1;
    return act->greet_state;
}

// Starts from the player's place alone, without a button, while report 1 below needs the watching
// state and a press.
int PlyrCameraReportCheck(PLYR_CAMERA_ACT* act) {
    return PlyrCameraTalkEnable(act) != 0 && act->npc == 0 && QueueHas(0) &&
           PlyrCameraLabelDoorCheck(act->npc, 1, act->label) != 0;
}

int PlyrCameraReport1Check(PLYR_CAMERA_ACT* act) {
    return PlyrCameraTalkEnable(act) != 0 && act->npc == 0 && QueueHas(1) && act->state == 3 &&
           PlyrCameraTalkCheck(act->npc) != 0;
}

int PlyrCameraChat3Check(PLYR_CAMERA_ACT* act) {
    if (PlyrCameraTalkEnable(act) == 0 || act->chat3_done != 0 || act->state != 3) return 0;
    // Of the 100 draws 0 to 24 pass, about one call in four while the player is in sight.
    if ((PlyrCameraSightCheck(act->npc, 40.0f, 45.0f) & 1) == 0 || Draw(100) > 24) return 0;
    // Marked at the start, not at the end, of the chat. PlyrCameraSetPosLabel clears it when the
    // companion is placed in another room.
    act->chat3_done = 1;
    return 1;
}

int PlyrCameraChat4Check(PLYR_CAMERA_ACT* act) {
    // Report 1 answers to the same button in the same state, so companion 0 leaves the press to it
    // while queue 1 has an entry.
    if (PlyrCameraTalkEnable(act) == 0 || (act->npc == 0 && QueueHas(1)) || act->state != 3) return 0;
    return PlyrCameraTalkCheck(act->npc);
}

// ---------------------------------------------------------------------------
// Idle and watch

void PlyrCameraIdleInit(PLYR_CAMERA_ACT* act) {
    act->state = 0;
    act->msg_slot = -1;
    act->greeted = 0;
    GazeOff(act);
}

// State 0 starts the base motion, 1 alternates it with variants, 2 plays the door motion, 3
// watches the player, 4 plays the return motion, 5 speaks a line and 6 shows a message. States 4,
// 5 and 6 lead back to 1.
void PlyrCameraIdleStep(PLYR_CAMERA_ACT* a) {
    if (a->label < 0) return;
    const int n = a->npc;
    switch (a->state) {
    case 0:
        Play(a, 0, 0);
        IdleCountdown(a);
        a->variant = 0;
        a->state = 1;
        break;
    case 1:
        if (a->variant != 0) {
            // While a variant plays, the companion does not react to the player; the base motion
            // and a fresh countdown follow it.
            if (PlyrCameraMotIsEnd(n) == 0) break;
            Play(a, 0, 5);
            IdleCountdown(a);
            a->variant = 0;
            break;
        }
        if (a->idle_wait > 0) {
            --a->idle_wait;
            if (PlyrCameraIsActive(n) == 0) break;
            // Labels with a nonzero kind have no door list and are spoken to with the button; the
            // others react to the door rectangles.
            if (PlyrCameraGetLabel84(n, a->label) != 0) {
                if (PlyrCameraTalkEnable(a) == 0 || PlyrCameraTalkCheck(n) == 0) break;
                TalkSet(a, kTalking);
                // Three draws in four show a message window, the rest speak a line through
                // IdleTalk.
                if (Draw(100) > 24) {
                    a->msg_slot = LayoutAnimStart(5, 0);
                    Anim2dMsgSetType(2);
                    Anim2dMsgSet(113, n);
                    Lock(a);
                    PlyrCameraPlyrTurn(n, 0);
                    a->state = 6;
                } else {
                    a->cam_cnt = -1;
                    a->step = 0;
                    a->state = 5;
                }
            } else if (PlyrCameraLabelDoorCheck(n, 3, a->label) != 0) {
                a->door_cnt = 60;
                a->wait_mot = int8_t(Play(a, 4, 10));
                DoorGaze(a);
                a->state = 2;
            }
            break;
        }
        // Companion 0's motion lists hold one motion each, so there is no variant to play and only
        // the countdown restarts.
        if (Play(a, 1, 5) < 0) IdleCountdown(a);
        else a->variant = 1;
        break;
    case 2:
        if (DoorMotionDone(a)) a->state = 3;
        break;
    case 3:
        if (PlyrCameraLabelDoorCheck(n, 3, a->label) != 0) {
            a->door_cnt = 60;
            break;
        }
        // The player must be out of the rectangles for 60 calls in a row; each call inside sets
        // the count back to 60.
        if (a->door_cnt > 0 && --a->door_cnt > 0) break;
        a->wait_mot = int8_t(Play(a, 5, 5));
        if (a->wait_mot >= 0) {
            GazeOff(a);
            a->state = 4;
        } else {
            // Without a return motion the companion stays in state 3. PlyrCameraReportStep reads
            // greeted when it chooses its closing motion.
            a->greeted = 1;
        }
        break;
    case 4:
        if (!MotDone(a)) break;
        Play(a, 0, 5);
        IdleCountdown(a);
        a->state = 1;
        break;
    case 5:
        IdleTalk(a);
        break;
    case 6:
        // A line that got no window reads as closed at once.
        if (LayoutAnimGetState(a->msg_slot) != 4) break;
        if (a->msg_slot >= 0) LayoutAnimReset(a->msg_slot);
        a->msg_slot = -1;
        TalkClr(a, kTalking);
        a->state = 1;
        Unlock(a);
        PlyrCameraPlyrLookEnd();
        break;
    default:
        break;
    }
}

void PlyrCameraWatchInit(PLYR_CAMERA_ACT* act) {
    act->state = 1;
    GazeOff(act);
}

// Uses only states 1 and 3 of the idle behaviour. The gaze starts when the player is near an
// active companion and ends after 60 calls in a row with him away.
void PlyrCameraWatchStep(PLYR_CAMERA_ACT* a) {
    const bool near = PlyrCameraDistCheck(a->npc, 2, 40.0f) != 0;
    if (a->state == 1) {
        if (PlyrCameraIsActive(a->npc) == 0 || !near) return;
        a->door_cnt = 60;
        GazeOn(a, 0);
        a->state = 3;
    } else if (a->state == 3) {
        if (near) a->door_cnt = 60;
        else if (a->door_cnt > 0 && --a->door_cnt == 0) {
            GazeOff(a);
            a->state = 1;
        }
    }
}

// ---------------------------------------------------------------------------
// Greet

void PlyrCameraGreetInit(PLYR_CAMERA_ACT* act) {
    TalkSet(act, kTalking);
    if (PlyrIsFinderModeOff() == 0) PlyrFinderModeEnd();
    act->step = 0;
}

// Steps 0 to 3 set up the camera, the door motion and the line, and 4 chooses the ending. Step 5
// is a plain return, 6 to 9 lead over to a waiting report, and 10 closes. Returns 1 when over.
int PlyrCameraGreetStep(PLYR_CAMERA_ACT* a) {
    if (a->label < 0) return EndEarly(a);
    const int n = a->npc;
    switch (a->step) {
    case 0:
        // PlyrCameraGreetInit only asks the finder to close; the lock and the camera wait until it
        // has.
        if (PlyrIsFinderModeOff() == 0) break;
        Lock(a);
        a->eff_cnt = 0;
        a->line = int8_t(PlyrCameraPickSerif(n, 0));
        if (CamStart(a, 0, PlyrCameraGetSerifCam(n, 0, a->line))) {
            EffOn(a);
            PlyrCameraPlyrTurn(n, 1);
            a->step = 1;
        } else {
            PlyrCameraPlyrTurn(n, 0);
            a->step = 2;
        }
        break;
    case 1:
        if (EffUp(a)) a->step = 2;
        break;
    case 2:
        a->wait_mot = int8_t(Play(a, 4, 10));
        DoorGaze(a);
        a->step = 3;
        break;
    case 3:
        if (!DoorMotionDone(a)) break;
        TalkSet(a, kSpeaking);
        PlyrCameraSerifStart(n, 0, a->line, 1);
        a->step = 4;
        break;
    case 4: {
        if (PlyrCameraSerifIsEnd(n) == 0) break;
        TalkClr(a, kSpeaking);
        GazeOff(a);
        a->wait_mot = -1;
        const NPC_LABEL* l = PlyrCameraGetLabel(n, a->label, nullptr);
        // With a reward waiting, the companion goes on into its greet motion, ready for the
        // report, rather than just returning to rest.
        if (n == 0 && QueueHas(0) && l != nullptr) {
            if (l->mot_greet < 0) {
                if (a->eff_cnt > 0) CamOff(a);
                Unlock(a);
                PlyrCameraPlyrLookEnd();
                a->step = 9;
            } else {
                a->wait_mot = int8_t(Play(a, 5, 5));
                if (a->wait_mot >= 0) {
                    a->step = 7;
                } else {
                    // Here the camera ends without the effect. The count still at 16 is run down
                    // by steps 9 and 10, which delays the close.
                    if (a->eff_cnt > 0) CamEnd(a);
                    PlyrCameraSetPosLabel(int8_t(n), a->label);
                    a->step = 6;
                }
            }
        } else {
            if (a->eff_cnt > 0) CamOff(a);
            a->wait_mot = int8_t(Play(a, 5, 5));
            a->step = 5;
        }
        // wait_mot was reset to -1 above, so this catches each branch that played no return
        // motion.
        if (a->wait_mot < 0) a->greeted = 1;
        break;
    }
    case 5:
        // The effect falls while the motion plays. The result is ignored because step 10 waits for
        // whatever remains.
        EffDown(a);
        if (!MotDone(a)) break;
        Unlock(a);
        PlyrCameraPlyrLookEnd();
        a->step = 10;
        break;
    case 6: {
        a->mot_wait = 0;
        const int m = Play(a, 2, 10);
        if (m >= 0) {
            a->wait_mot = int8_t(m);
            a->mot_wait = 1;
            a->greeted = 1;
        }
        Unlock(a);
        PlyrCameraPlyrLookEnd();
        a->step = 9;
        break;
    }
    case 7: {
        if (!MotDone(a)) break;
        a->mot_wait = 0;
        a->cam_cnt = 0;
        const int m = Play(a, 2, 10);
        if (m >= 0) {
            a->wait_mot = int8_t(m);
            a->mot_wait = 1;
            a->greeted = 1;
            // With step 7's own call this keeps the camera a full second from the start of the
            // motion: 1 + 59 = 60, or 1 + 49 = 50 on PAL. Without a motion the count stays 0 and
            // step 8 passes at once.
            a->cam_cnt = GetPALMode() ? 49 : 59;
        }
        a->step = 8;
        break;
    }
    case 8:
        if (a->cam_cnt > 0 && --a->cam_cnt > 0) break;
        if (a->eff_cnt > 0) CamOff(a);
        Unlock(a);
        PlyrCameraPlyrLookEnd();
        a->step = 9;
        break;
    case 9:
        EffDown(a);
        if (a->mot_wait != 0) {
            if (!MotDone(a)) break;
            PlyrCameraNpc0Mot16(n);
        }
        a->step = 10;
        break;
    default:
        if (!EffDown(a)) break;
        TalkClr(a, kTalking);
        PlyrCameraPlyrLookEnd();
        // Only from 2 on may PlyrCameraActSetLabel give the companion another label.
        a->greet_state = 2;
        return 1;
    }
    return 0;
}

void PlyrCameraGreetMotInit(PLYR_CAMERA_ACT* act) { act->step = 0; }

int PlyrCameraGreetMotStep(PLYR_CAMERA_ACT* a) {
    if (a->label < 0) return 1;
    // Asked on every call, so a player who enters the greet rectangle during the special motion is
    // remembered.
    PlyrCameraGreetCond(a);
    if (a->step == 0) {
        a->wait_mot = int8_t(Play(a, 6, 0));
        // Without a special motion the step ends in this same call and the current motion is left
        // alone.
        a->step = a->wait_mot < 0 ? 2 : 1;
    } else if (a->step == 1 && MotDone(a)) {
        Play(a, 0, 1);
        a->step = 2;
    }
    return a->step >= 2;
}

// ---------------------------------------------------------------------------
// Report and report 1

void PlyrCameraReportInit(PLYR_CAMERA_ACT* act) {
    Lock(act);
    TalkSet(act, kTalking);
    if (PlyrIsFinderModeOff() == 0) PlyrFinderModeEnd();
    act->step = 0;
}

static void ReportMotion(PLYR_CAMERA_ACT* a, int m) {
    // A missing motion changes nothing: mot_wait stays as the caller set it and greeted is kept.
    if (m < 0) return;
    a->wait_mot = int8_t(m);
    a->mot_wait = 1;
    a->greeted = 0;
}

// Steps 1 to 8 of a report (kind 1: queue 0, the first player place) or a
// report 1 (kind 2: queue 1, the second place): the camera, the line, the
// queued rewards and the second line. True once step 9 is reached.
static bool ReportLines(PLYR_CAMERA_ACT* a, int kind) {
    const int n = a->npc;
    // Kind 1 gives 0 and kind 2 gives 1, which serves as the queue number and as the number of the
    // player's place.
    const int queue = kind - 1;
    switch (a->step) {
    case 1:
        TalkSet(a, kSpeaking);
        if (kind == 1) GazeOn(a, 0);
        a->eff_cnt = 0;
        if (CamStart(a, kind, -1)) {
            EffOn(a);
            PlyrCameraPlyrToLabel(n, queue, a->label);
            PlyrCameraPlyrTurn(n, 0);
            a->step = 2;
        } else {
            a->step = 3;
        }
        break;
    case 2:
        if (EffUp(a)) a->step = 3;
        break;
    case 3:
        // The number that comes back is kept so that step 7 starts the second line of the same
        // choice.
        a->line = int8_t(PlyrCameraSerifStart(n, kind, -1, 1));
        a->step = 4;
        break;
    case 4:
    case 8:
        // Both waits share this code: 4 goes on to the rewards at 5, and 8 to the caller's own
        // steps at 9.
        if (PlyrCameraSerifIsEnd(n) != 0) ++a->step;
        break;
    case 5:
        EvQueueStart(queue);
        a->step = 6;
        break;
    case 6:
        // Started once in step 5, the queue is then run once a call until it reports a negative
        // value.
        if (EvQueueMain() < 0) a->step = 7;
        break;
    case 7:
        PlyrCameraSerifStart2(n, kind, a->line);
        a->step = 8;
        break;
    default:
        break;
    }
    return a->step >= 9;
}

// The end of a sequence: the lock, the talking flag and the player's look.
static int TalkOver(PLYR_CAMERA_ACT* a) {
    Unlock(a);
    TalkClr(a, kTalking);
    PlyrCameraPlyrLookEnd();
    return 1;
}

// The close of a talk from step `at`: the speaking flag and the look go, a
// camera still up goes off behind the effect, which runs down; then the
// lock and the talking flag go. 1 when over.
static int TalkClose(PLYR_CAMERA_ACT* a, int at) {
    if (a->step == at) {
        TalkClr(a, kSpeaking);
        PlyrCameraPlyrLookEnd();
        // A count above 0 stands for a camera still up. Chat 4 closes from step 5, so it runs 5,
        // 6, 7 with a camera and 5, 7 without.
        if (a->eff_cnt > 0) {
            CamOff(a);
            a->step = uint8_t(at + 1);
        } else {
            a->step = uint8_t(at + 2);
        }
        return 0;
    }
    if (a->step == at + 1) {
        if (EffDown(a)) a->step = uint8_t(at + 2);
        return 0;
    }
    return TalkOver(a);
}

int PlyrCameraReportStep(PLYR_CAMERA_ACT* a) {
    const int n = a->npc;
    if (a->step == 0) {
        if (PlyrIsFinderModeOff() == 0) return 0;
        a->step = 1;
    }
    if (a->step < 9) {
        ReportLines(a, 1);
        return 0;
    }
    switch (a->step) {
    case 9: {
        TalkClr(a, kSpeaking);
        PlyrCameraPlyrLookEnd();
        GazeOff(a);
        // Mode 0 moves the companion behind a fade, mode 1 moves it at once, and with any other
        // value it stays where it is.
        const int mode = PlyrCameraGetLabel60(n, a->label);
        if (mode == 0) {
            FadeOutReq(0, 0, 0, 16);
            a->step = 10;
            break;
        }
        if (mode == 1) PlyrCameraLabelMove(int8_t(n), a->label);
        a->mot_wait = 0;
        // A label with a greet motion answers with its report motion; otherwise a companion still
        // marked as greeted plays its return motion.
        if (PlyrCameraGetLabelMot2(n, a->label) >= 0) ReportMotion(a, Play(a, 3, 5));
        else if (a->greeted != 0) ReportMotion(a, Play(a, 5, 5));
        if (a->eff_cnt > 0) {
            CamOff(a);
            a->step = 12;
        } else {
            a->step = 13;
        }
        break;
    }
    case 10:
        if (GetFadeState() == 0) break;
        // Done only after the fade out has reported its end, so the jump to the second place is
        // not seen.
        PlyrCameraLabelMove(int8_t(n), a->label);
        a->mot_wait = 0;
        ReportMotion(a, Play(a, 3, 0));
        CamEnd(a);
        FadeInReq(0, 0, 0, 16);
        a->step = 11;
        break;
    case 11:
        if (GetFadeState() != 0) a->step = 13;
        break;
    case 12:
        if (EffDown(a)) a->step = 13;
        break;
    case 13:
        // mot_wait is 0 when no motion was started, and the base motion is then not restarted.
        if (a->mot_wait != 0) {
            if (!MotDone(a)) break;
            Play(a, 0, 1);
        }
        a->step = 14;
        break;
    default:
        return TalkOver(a);
    }
    return 0;
}

// The finder is neither closed nor waited for, because the check leading here goes through
// PlyrCameraTalkCheck, which refuses while a finder bit is set. Chat 4 relies on the same.
void PlyrCameraReport1Init(PLYR_CAMERA_ACT* act) {
    Lock(act);
    TalkSet(act, kTalking);
    act->step = 0;
}

int PlyrCameraReport1Step(PLYR_CAMERA_ACT* a) {
    if (a->label < 0) return EndEarly(a);
    if (a->step == 0) {
        a->step = 1;
        return 0;
    }
    if (a->step < 9) {
        ReportLines(a, 2);
        return 0;
    }
    return TalkClose(a, 9);
}

// ---------------------------------------------------------------------------
// Chats

void PlyrCameraChat3Init(PLYR_CAMERA_ACT* act) {
    TalkSet(act, kTalking);
    if (PlyrIsFinderModeOff() == 0) PlyrFinderModeEnd();
    // Clears a countdown left by an earlier talk; if this one gets no camera, CamCountdown must
    // have nothing to run.
    act->cam_cnt = -1;
    act->step = 0;
}

// Follows the same path as IdleTalk, with the speaking flag added and a return of 1 in place of a
// change of state.
int PlyrCameraChat3Step(PLYR_CAMERA_ACT* a) {
    if (a->label < 0) return EndEarly(a);
    const int n = a->npc;
    if (a->step >= 3) CamCountdown(a);
    switch (a->step) {
    case 0:
        if (PlyrIsFinderModeOff() != 0) a->step = 1;
        break;
    case 1:
        TalkSet(a, kSpeaking);
        a->step = TalkCamera(a, 3) ? 2 : 3;
        break;
    case 2:
        if (EffUp(a)) a->step = 3;
        break;
    case 3:
        PlyrCameraSerifStart(n, 3, a->line, 1);
        if (a->msg_slot != -1) a->cam_cnt = -1;
        a->step = 4;
        break;
    case 4: {
        const bool window = a->msg_slot != -1;
        if (PlyrCameraSerifIsEnd(n) == 0) break;
        CamAfterWindow(a);
        // With a window the player is freed as soon as the line closes; without one CamCountdown
        // frees him when the effect ends.
        if (a->eff_cnt > 0 && window) {
            Unlock(a);
            PlyrCameraPlyrLookEnd();
        }
        if (a->eff_cnt == 0) PlyrCameraPlyrLookEnd();
        TalkClr(a, kSpeaking);
        a->step = 5;
        break;
    }
    default:
        // Holds the talk open for a line shorter than the camera's time, until the effect has
        // fallen to 0.
        if (a->eff_cnt > 0) break;
        TalkClr(a, kTalking);
        PlyrCameraPlyrLookEnd();
        return 1;
    }
    return 0;
}

void PlyrCameraChat4Init(PLYR_CAMERA_ACT* act) {
    Lock(act);
    TalkSet(act, kTalking);
    act->step = 0;
}

// Has no camera countdown: the picture stays until the line ends, and TalkClose takes it down over
// steps 5 to 7.
int PlyrCameraChat4Step(PLYR_CAMERA_ACT* a) {
    if (a->label < 0) return EndEarly(a);
    const int n = a->npc;
    switch (a->step) {
    case 0:
    case 1:
        TalkSet(a, kSpeaking);
        a->eff_cnt = 0;
        a->line = int8_t(PlyrCameraPickSerif(n, 4));
        if (CamStart(a, 4, PlyrCameraGetSerifCam(n, 4, a->line))) {
            EffOn(a);
            PlyrCameraPlyrTurn(n, 1);
            a->step = 2;
        } else {
            PlyrCameraPlyrTurn(n, 0);
            a->step = 3;
        }
        break;
    case 2:
        if (EffUp(a)) a->step = 3;
        break;
    case 3:
        PlyrCameraSerifStart(n, 4, a->line, 1);
        a->step = 4;
        break;
    case 4:
        if (PlyrCameraSerifIsEnd(n) != 0) a->step = 5;
        break;
    default:
        return TalkClose(a, 5);
    }
    return 0;
}
