// The cat's record, its frame and its action machine: which label it sits
// at, what it does there (stay or loop, the event spot and the door look),
// how events hold and release it, and how it follows the player through
// the door of room 48.
#include "game/player/cat_ctrl.h"

#include <cmath>
#include <cstring>

#include "game/common/lock_tbl.h"
#include "game/common/utility.h"
#include "game/graph3d/gra3dSGDData.h"
#include "game/graph3d/char_draw.h"
#include "game/graph3d/char_model.h"
#include "game/graph3d/char_model_sub.h"
#include "game/ingame/map_area.h"
#include "game/map/map_rectangle.h"
#include "game/player/acs_model.h"
#include "game/player/n_plyr_camera.h"
#include "game/player/player.h"
#include "game/player/plyr_wrk.h"
#include "game/system/sys_wrk.h"
#include "vantor/vantor_log.h"

// One record carries the cat through each frame and into the save. CatCtrlMain first waits for the
// models, then updates matrices, head and face shapes, and runs one action step unless an event
// holds the cat. With act at -1 it tries a fixed position, then a free label; the chosen action
// runs until it reports 1, which puts act back to -1. A label supplies a move kind and an optional
// sub kind, whose checks start them and whose mains run them. Events, the door sequence and resets
// steer this by writing next, follow, free and restart.
CAT_WRK cat_wrk;

namespace {

constexpr float kCatPi = 3.14159265358979f;

struct CatLabel {
    // Relative shares, not percentages: CatActFreeCheck sums the unlocked labels of one column and
    // draws inside that sum. With no locks either column happens to total 100. A zero keeps the
    // label out of the draw.
    uint16_t weight[2];  // free play, synchro event
    int32_t room;
    float pos[3];
    float yaw;  // degrees
    // Bytes 0 and 1 index cat_mot_set, with -1 for no set. Bytes 2 and 3 index the cat_move_ and
    // cat_sub_ function tables, so reordering those tables means editing these rows as well.
    int8_t set[6];  // motion sets by choice; [2] move kind, [3] sub kind, [4] sub index
};

const CatLabel cat_label_tbl[CAT_LABEL_NUM] = {
    {{35, 25}, 48, {158.6f, -7.9f, 244.0f}, 103.0f, {0, 3, 0, -1, -1, 0}},
    {{15, 0}, 48, {187.5f, 0.0f, 218.1f}, 49.1f, {1, -1, 1, 0, 0, 0}},
    {{15, 0}, 50, {89.6f, -58.4f, 111.47f}, 0.0f, {0, 3, 0, -1, -1, 0}},
    {{10, 50}, 49, {94.4f, -7.95f, 92.75f}, -137.0f, {0, 3, 0, -1, -1, 0}},
    {{15, 0}, 48, {121.3f, -50.0f, 178.4f}, 180.0f, {2, -1, 1, 1, 0, 0}},
    {{10, 25}, 49, {200.2f, -15.1f, 139.9f}, 360.0f, {3, -1, 1, -1, -1, 0}},
};

struct CatFixPos {
    int32_t room;
    float pos[3];
    float yaw;
    int8_t motion;
};
const CatFixPos cat_fix_pos[CAT_FIX_NUM] = {
    {48, {158.6f, -7.9f, 244.0f}, 103.0f, 14},
    {50, {89.6f, -58.4f, 111.47f}, 0.0f, 14},
};

struct CatEvSpot {
    int32_t region;
    int8_t motion;
    int8_t next;
};
const CatEvSpot cat_ev_spot[1] = {{1068, 22, 0}};

// The look point is what the cat's eyes aim at while it waits. p0 and p1 are handed to the caller
// of CatDoorFollowStart, and next is the label the cat takes once its walk motion has ended.
struct CatDoor {
    int32_t door;
    float look[3];
    float p0[3];
    float p1[3];
    int8_t next;
};
const CatDoor cat_door_tbl[1] = {
    {302, {119.0f, -68.0f, 163.0f}, {145.33f, -84.47f, 168.94f}, {97.98f, -48.53f, 149.83f}, 2},
};

// The door record of the door look; an index outside the table (a damaged
// save) is logged and taken as the first record.
const CatDoor& DoorOf(CAT_WRK& w) {
    // The field is unsigned, so only the upper bound needs a test. It has to grow with
    // cat_door_tbl.
    if (w.door >= 1) {
        Vantor_LogPrintf("[cat] door index %d out of the table, first door taken\n", w.door);
        w.door = 0;
    }
    return cat_door_tbl[w.door];
}

const float cat_evcam_pos[4] = {147.9f, -84.86f, 225.69f, 1.0f};
const float cat_evcam_tgt[4] = {120.99f, -56.53f, 137.07f, 1.0f};

constexpr int kStay = 0, kLoop = 1;
constexpr int kSubSpot = 0, kSubDoor = 1;
constexpr int kDoorLabel = 4;
constexpr int kSpotMotion = 22;
constexpr int kDoorStartMotion = 23, kDoorWalkMotion = 24;
constexpr int kDoorRegion = 3009;

// The rooms before and after the player's door passage, -1 while unknown. They live outside the
// saved record, and Relocate48 clears both when it acts on them.
int cat_area_from = -1;
int cat_area_to = -1;

CAT_WRK& W() { return cat_wrk; }

bool CatValidLabel(int label) { return label >= 0 && label < CAT_LABEL_NUM; }

// A draw of 0..n-1: a value out of range is logged and kept to the range.
int CatDraw0(int n) {
    // n must be at least 1, because the clamp of an empty range would give -1. Callers that draw
    // from a weight sum check it first.
    int r = GetRandValIByF(n);
    if (r >= n || r < 0) {
        Vantor_LogPrintf("[cat] random draw %d out of 0..%d, clamped\n", r, n - 1);
        r = r < 0 ? 0 : n - 1;
    }
    return r;
}

float DegToRad(float deg) {
    float r = deg * kCatPi / 180.0f;
    RotLimitChk(&r);
    return r;
}

void ClearCatBit() {
    if (PLYR_WRK* p = PlyrGetCurWrk()) p->view_bits &= ~CAT_VIEW_BIT;
}

// CatSetEyeOn does nothing before the models are ready, so eye_on is also cleared by hand;
// otherwise BecomeReady would start tracking from a stale flag. With eye_set at 0, head tracking
// falls back to the player's head.
void EyeReset(CAT_WRK& w) {
    if (w.ready != 0) CatSetEyeOn(0, 0);
    w.eye_on = 0;
    std::memset(w.eye_pos, 0, sizeof w.eye_pos);
    w.eye_set = 0;
}

void PlayerPos(float* out) {
    const PLYR_WRK* p = PlyrGetCurWrk();
    const float origin[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    std::memcpy(out, p != nullptr ? p->pos : origin, 4 * sizeof(float));
}

}  // namespace

bool CatIsPal() { return GetPALMode(); }

int CatLabelMotSet(int label, int choice) {
    if (!CatValidLabel(label) || choice < 0 || choice >= 6) return -1;
    return cat_label_tbl[label].set[choice];
}

namespace {

void CatActFreeInit() {
    CAT_WRK& w = W();
    w.act_step = 0;
    w.move_run = 0;
    w.sub_run = 0;
    w.next = -1;
    w.pet = -1;
    w.follow = -1;
}

void ActRestart(CAT_WRK& w) {
    w.no = 0;
    // Clears offsets 1 to 52, from label up to the padding before the model pointers at 56, which
    // must survive. The label therefore becomes 0, and the count has to follow any change in the
    // layout of CAT_WRK.
    std::memset(reinterpret_cast<uint8_t*>(&w) + 1, 0, 52);
    // Zero would mean the fixed action here, and zero is also a real value for next, pet and
    // follow, so these get their -1 after the clearing.
    w.act = -1;
    CatActFreeInit();
}

void CatReset(bool full) {
    CAT_WRK& w = W();
    CharCatModel* m0 = w.model[0];
    CharCatModel* m1 = w.model[1];
    AcsModel* acs = w.acs_model;
    const uint8_t acs_no = w.acs, type = w.type, type_prev = w.type_prev;
    const int32_t ready = w.ready, drawn = w.drawn;
    std::memset(&w, 0, sizeof w);
    // A partial reset keeps the loaded models and what belongs to them. A full reset drops the
    // pointers without deleting anything, which is why CatCtrlEnd deletes the models first.
    if (!full) {
        w.model[0] = m0;
        w.model[1] = m1;
        w.acs_model = acs;
        w.acs = acs_no;
        w.type = type;
        w.type_prev = type_prev;
        w.ready = ready;
        w.drawn = drawn;
    }
    w.act = -1;
    CatActFreeInit();
    w.fixed = -1;
    w.room = -1;
    w.pos[3] = 1.0f;
    w.motion[0] = w.motion[1] = -1;
    // Any value but 0 lets the action machine run, so after a reset the cat acts on its own
    // without an event having released it.
    w.free = -1;
    w.back = -1;
    cat_area_from = cat_area_to = -1;
}

void CatInit() { CatReset(true); }

void PlaceAt(CAT_WRK& w, int room, const float* pos, float yaw_deg) {
    w.room = room;
    std::memcpy(w.pos, pos, 3 * sizeof(float));
    w.pos[3] = 1.0f;
    std::memset(w.rot, 0, sizeof w.rot);
    w.rot[1] = DegToRad(yaw_deg);
}

// Free-action label choice.
int CatActFreeCheck() {
    CAT_WRK& w = W();
    w.act_step = 0;
    // A waiting label wins over the draw. The cat is not placed here, because whoever sets next
    // has already called CatSetPosLabel.
    if (w.next >= 0) {
        if (CatValidLabel(w.next)) w.label = w.next;
        else Vantor_LogPrintf("[cat] waiting label %d ignored\n", w.next);
        w.next = -1;
        return 1;
    }
    const int col = EvNowSynchroMode() != 0 ? 1 : 0;
    int sum = 0;
    for (int i = 0; i < CAT_LABEL_NUM; ++i)
        if (w.lock[i] == 0) sum += cat_label_tbl[i].weight[col];
    // With every weighted label locked the cat keeps its present label and position, and the free
    // action still starts.
    if (sum <= 0) return 1;
    // For example, in free play with no locks the sum is 100. A draw of 52 passes the running
    // totals 35 and 50 and stops at 65, which is label 2. The present label can be drawn again.
    const int r = CatDraw0(sum);
    int run = 0;
    for (int i = 0; i < CAT_LABEL_NUM; ++i) {
        if (w.lock[i] != 0) continue;
        run += cat_label_tbl[i].weight[col];
        if (run > r) {
            CatSetPosLabel(0, i);
            w.label = int8_t(i);
            break;
        }
    }
    return 1;
}

void CatFixPos0Init() {}
void CatFixPos1Init() {}
void CatFixPos0Main() {}
void CatFixPos1Main() {}
void (*const cat_fix_init[CAT_FIX_NUM])() = {CatFixPos0Init, CatFixPos1Init};
void (*const cat_fix_main[CAT_FIX_NUM])() = {CatFixPos0Main, CatFixPos1Main};

int CatActFixCheck() {
    CAT_WRK& w = W();
    if (w.fixed < 0) return 0;
    if (w.fixed >= CAT_FIX_NUM) {
        Vantor_LogPrintf("[cat] fixed position %d out of the table, ignored\n", w.fixed);
        return 0;
    }
    const CatFixPos& f = cat_fix_pos[w.fixed];
    PlaceAt(w, f.room, f.pos, f.yaw);
    EyeReset(w);
    ClearCatBit();
    CatMotionCall(0, f.motion, 0);
    cat_fix_init[w.fixed]();
    return 1;
}

// It returns 0 each time, so a fixed cat stays put until ActRestart sets act to -1 and the choice
// is made anew.
int CatActFixMain() {
    CAT_WRK& w = W();
    if (w.fixed >= 0 && w.fixed < CAT_FIX_NUM) cat_fix_main[w.fixed]();
    return 0;
}

// ---- move kinds

void CatStayInit() { W().pet = -1; }
void CatLoopInit() {}

// Draws 0 to 79 give choice 0, the rest choice 1 with 4 to 10 idle cycles: a draw of 85 followed
// by a 3 gives choice 1 and idle_left 7.
void StartChoice(CAT_WRK& w, int choice_draw) {
    if (choice_draw < 80) {
        w.choice = 0;
        w.idle_left = 0;
    } else {
        w.choice = 1;
        w.idle_left = int8_t(4 + CatDraw0(7));
    }
}

// While this returns 0 move_run stays 0, so the test repeats each frame and the stay begins only
// once the cat is visible and lock 25 is off. Setting pet to 0 is what lets CatStayMain work.
int CatStayCheck() {
    CAT_WRK& w = W();
    if (IsLockTblOn(25) != 0 || !CatIsShown(0)) return 0;
    StartChoice(w, CatDraw0(100));
    CatMotSetStart(0, w.label, w.choice, 0, 0);
    w.idle_step = 0;
    w.pet = 0;
    return 1;
}

int CatStayMainFn() {
    CatStayMain(0);
    return 0;
}

int CatLoopCheck() {
    CAT_WRK& w = W();
    w.choice = 0;
    CatMotSetStart(0, w.label, 0, 0, 0);
    return 1;
}

// The cycle result is dropped, so the loop does not end by itself; a finished sub kind, a
// relocation or a restart ends it.
int CatLoopMain() {
    CatMotSetCycle(0);
    return 0;
}

// ---- sub kinds

void CatEvSpotInit() {
    CAT_WRK& w = W();
    w.spot_armed = 1;
    w.spot_mot = 0;
    w.spot_wait = 0;
    w.spot = uint8_t(cat_label_tbl[w.label].set[4]);
}

int CatEvSpotCheck() {
    CAT_WRK& w = W();
    if (w.spot >= 1) {
        Vantor_LogPrintf("[cat] event spot %d out of the table, ignored\n", w.spot);
        return 0;
    }
    // The cool-down counts one per call. The frame that reaches zero only arms the spot, and the
    // region is tested from the next call on.
    if (w.spot_armed == 0) {
        if (w.spot_wait > 0) --w.spot_wait;
        if (w.spot_wait <= 0) w.spot_armed = 1;
        return 0;
    }
    const PLYR_WRK* p = PlyrGetCurWrk();
    if (p == nullptr) return 0;
    float pos[4];
    PlayerPos(pos);
    if (MrecIsInEvent(pos, cat_ev_spot[w.spot].region, p->floor) == 0) return 0;
    w.spot_armed = 0;
    const bool pal = CatIsPal();
    // One draw is made per armed visit: 20 in 100 play the motion, and a miss disarms the spot so
    // that a player standing in the region is not drawn for again on each frame.
    if (CatDraw0(100) < 20) {
        w.spot_wait = int16_t(pal ? 7500 : 9000);
        w.spot_mot = 0;
        return 1;
    }
    // 500 frames at 25 per second and 600 at 30 both come to 20 seconds.
    w.spot_wait = int16_t(pal ? 500 : 600);
    return 0;
}

int CatEvSpotMain() {
    CAT_WRK& w = W();
    const CatEvSpot& s = cat_ev_spot[w.spot < 1 ? w.spot : 0];
    if (w.spot_mot == 0) {
        CatMotionCall(0, s.motion, 5);
        w.spot_mot = 1;
        return 0;
    }
    if (CatMotionIsEnd(0) == 0) return 0;
    CatSetPosLabel(0, s.next);
    w.label = s.next;
    CatMotSetStart(0, s.next, 0, 0, 0);
    // Without this the next choice would draw a label at random and move the cat away from the
    // spot where it was just placed.
    w.next = s.next;
    return 1;
}

void CatDoorLookInit() {}

// Gives 100 to 199 frames at 25 per second or 120 to 239 at 30, so from 4 to just under 8 seconds
// in both modes.
int LookTimer(bool pal) { return pal ? 100 + CatDraw0(100) : 120 + CatDraw0(120); }

int CatDoorLookCheck() {
    CAT_WRK& w = W();
    const bool pal = CatIsPal();
    w.follow = -1;
    w.door = uint8_t(cat_label_tbl[w.label].set[4]);
    w.look_timer = int16_t(LookTimer(pal));
    w.look_rand = int16_t(pal ? 200 : 240);
    const CatDoor& d = DoorOf(w);
    float p[4] = {d.look[0], d.look[1], d.look[2], 1.0f};
    CatSetEyePos(0, p);
    if (w.ready != 0) CatSetEyeOn(0, 1);
    w.look_cam = 0;
    w.look_set = 0;
    w.look_eye = 1;
    return 1;
}

bool IsLoopMotion(int m) { return m == 0 || m == 14 || m == 20; }

// Runs while no door follow is under way. With the player far off, a coin toss every 200 or 240
// frames may start the motion set if the cat faces the door; within 40 units the look timer starts
// it instead. look_set then holds the request until the current motion can be replaced.
int DoorLookWait(CAT_WRK& w) {
    const bool pal = CatIsPal();
    const CatDoor& d = DoorOf(w);
    if (w.look_set == 0) {
        bool expired = false, lively = false;
        if (w.look_timer > 0) --w.look_timer;
        // The timer rests at zero while the player is away, so an expired one starts the motion on
        // the first frame the player comes within range.
        if (w.look_timer <= 0) expired = true;
        if (--w.look_rand <= 0) {
            w.look_rand = int16_t(pal ? 200 : 240);
            lively = CatDraw0(100) >= 50;
        }
        bool start = false;
        // Zero also comes back when the player or the cat is not ready, and that case is handled
        // like a distant player.
        if (CatPlyrDistCheck(0, 1, 40.0f) == 0) {
            if (w.look_eye != 1) {
                float p[4] = {d.look[0], d.look[1], d.look[2], 1.0f};
                CatSetEyePos(0, p);
                w.look_eye = 1;
            }
            const float look[4] = {d.look[0], d.look[1], d.look[2], 1.0f};
            if (lively && (CatSightCheck(0, look, nullptr, 40.0f, 0.17453292f) & 1) != 0) start = true;
        } else {
            if (w.look_eye != 2) {
                // A null position makes CatHeadTrack aim at the player's head.
                CatSetEyePos(0, nullptr);
                w.look_eye = 2;
            }
            if (expired) start = true;
        }
        if (start) {
            w.look_timer = int16_t(LookTimer(pal));
            w.look_set = 1;
        }
    } else if (IsLoopMotion(w.motion[0]) || CatMotionIsEnd(0) != 0) {
        CatMotSetStart(0, w.label, 0, 5, 0);
        w.look_set = 0;
    }
    const PLYR_WRK* p = PlyrGetCurWrk();
    if (p != nullptr) {
        float pos[4];
        PlayerPos(pos);
        const bool in = MrecIsInEvent(pos, kDoorRegion, p->floor) != 0;
        // look_cam remembers the last request, so the camera is set and ended only on entering and
        // leaving the region.
        if (in && w.look_cam == 0) {
            PlyrCameraEvCamSet(0.83f, 0.0f, cat_evcam_pos, cat_evcam_tgt);
            w.look_cam = 1;
        } else if (!in && w.look_cam != 0) {
            PlyrCameraEvCamEnd();
            w.look_cam = 0;
        }
    }
    return 0;
}

int CatDoorLookMain() {
    CAT_WRK& w = W();
    // Value 0 lands in the default branch: the start motion plays and the cat waits there until
    // CatDoorFollowGo moves the state to 1.
    switch (w.follow) {
    case -1:
        return DoorLookWait(w);
    case 1:
        if (w.follow_delay > 0) {
            --w.follow_delay;
            return 0;
        }
        CatMotionCall(0, kDoorWalkMotion, 0);
        w.follow = 2;
        return 0;
    case 2: {
        if (CatMotionIsEnd(0) == 0) return 0;
        // Releases the lock that CatDoorFollowStart set. An exit from the follow that skips this
        // step must release it some other way.
        LockTblReset(3);
        const int next = DoorOf(w).next;
        CatSetPosLabel(0, next);
        w.label = int8_t(next);
        CatMotSetStart(0, next, 0, 0, 0);
        w.next = int8_t(next);
        return 1;
    }
    default:
        return 0;
    }
}

// All six tables are indexed by the kind constants. A check returns nonzero to begin its kind, and
// a main returns 1 when the kind is over.
void (*const cat_move_init[2])() = {CatStayInit, CatLoopInit};
int (*const cat_move_check[2])() = {CatStayCheck, CatLoopCheck};
int (*const cat_move_main[2])() = {CatStayMainFn, CatLoopMain};
void (*const cat_sub_init[2])() = {CatEvSpotInit, CatDoorLookInit};
int (*const cat_sub_check[2])() = {CatEvSpotCheck, CatDoorLookCheck};
int (*const cat_sub_main[2])() = {CatEvSpotMain, CatDoorLookMain};

bool ValidMove(int m) { return m == kStay || m == kLoop; }
bool ValidSub(int s) { return s == kSubSpot || s == kSubDoor; }

// Room 48: the player went out through a door to a room other than 50.
int Relocate48(CAT_WRK& w) {
    if (!CatValidLabel(w.label) || cat_label_tbl[w.label].room != 48 || EvNowSynchroMode() != 0) return 0;
    // Until CatDoorFollowEnd has run, cat_area_to is -1 and nothing happens. Room 50 is excluded
    // since that is where the door record sends the cat itself.
    if (cat_area_from != 48 || cat_area_to < 0 || cat_area_to == 48 || cat_area_to == 50) return 0;
    // Cleared before the draw, so one exit gives at most one relocation even if no other label is
    // free.
    cat_area_from = cat_area_to = -1;
    static const int kRoom48[3] = {0, 1, 4};
    int weight[3], sum = 0;
    for (int i = 0; i < 3; ++i) {
        const int l = kRoom48[i];
        // The present label gets no weight, so the cat really moves. From label 4 with no locks
        // the weights are 15, 15 and 0; a draw of 20 skips label 0 and picks label 1.
        weight[i] = (w.lock[l] != 0 || l == w.label) ? 0 : 15;
        sum += weight[i];
    }
    if (sum == 0) return 0;
    const int r = CatDraw0(sum);
    int run = 0;
    for (int i = 0; i < 3; ++i) {
        run += weight[i];
        if (weight[i] != 0 && run > r) {
            CatSetPosLabel(0, kRoom48[i]);
            w.label = int8_t(kRoom48[i]);
            // The free action carries on under the new label, and this makes the next frame load
            // that label's move and sub kinds.
            w.act_step = 0;
            return 0;
        }
    }
    return 0;
}

int CatActFreeMain() {
    CAT_WRK& w = W();
    // The label may come from a loaded save, and it indexes the table right below. Returning 1
    // asks for a new choice on the next frame.
    if (!CatValidLabel(w.label)) {
        Vantor_LogPrintf("[cat] label %d out of the table, choosing again\n", w.label);
        w.label = 0;
        return 1;
    }
    const CatLabel& l = cat_label_tbl[w.label];
    if (w.act_step == 0) {
        w.move = l.set[2];
        w.sub = l.set[3];
        if (ValidMove(w.move)) cat_move_init[w.move]();
        if (ValidSub(w.sub)) cat_sub_init[w.sub]();
        w.act_step = 1;
        w.move_run = 0;
        w.sub_run = 0;
    }
    if (ValidMove(w.move)) {
        // The check and the main are alternatives, so a kind that starts now has its first main
        // step on the next frame.
        if (w.move_run == 0) {
            if (cat_move_check[w.move]() != 0) w.move_run = 1;
        } else if (cat_move_main[w.move]() == 1) {
            w.move_run = 0;
        }
    }
    if (ValidSub(w.sub)) {
        if (w.sub_run == 0) {
            if (cat_sub_check[w.sub]() != 0) w.sub_run = 1;
        } else if (cat_sub_main[w.sub]() == 1) {
            w.sub_run = 0;
            // A finished sub kind ends the whole free action, whereas a finished move kind only
            // goes back to its check.
            return 1;
        }
    }
    return Relocate48(w);
}

void BecomeReady(CAT_WRK& w) {
    w.ready = 1;
    // CatMotionCall records motions even before the models are loaded; here the recorded ones are
    // started at last.
    for (int i = 0; i < 2; ++i)
        if (w.motion[i] >= 0) w.model[i]->StartAnime(w.motion[i], 0, 0, 1, 0.0f, 1.0f);
    if (w.acs_model != nullptr) {
        // The joint pairs with cat_acs_dat0: accessory 2 hangs on joint 15, accessory 1 on joint
        // 2. A missing bone leaves the accessory with a null coordinate.
        const int joint = w.acs == 2 ? 15 : 2;
        const int bone = w.model[0]->GetJointBone(joint);
        auto* coords = static_cast<SGDCOORDINATE*>(w.model[0]->GetCoord());
        w.acs_model->SetCoord(bone >= 0 && coords != nullptr ? coords + bone : nullptr);
    }
    if (CharWatchControl* watch = w.model[1]->GetWatchControl()) watch->state = CharWatchControl::STATE_RELAX;
    if (CharWatchControl* watch = w.model[0]->GetWatchControl())
        watch->state = w.eye_on != 0 ? CharWatchControl::STATE_TRACK : CharWatchControl::STATE_RELAX;
    CatShapeReset();
    CharDrawSetCat(&w);
}

}  // namespace

// ---------------------------------------------------------------------------
// Lifecycle

void CatCtrlInit() { CatInit(); }
void CatCtrlReset() { CatReset(false); }

// A loaded record holds pointer values from the session that saved it. They are dropped without
// being deleted, and CatMdlCreate accepts the record only once both model pointers are null.
void CatCtrlLoadRestore() {
    CAT_WRK& w = W();
    w.model[0] = w.model[1] = nullptr;
    w.acs_model = nullptr;
    w.ready = 0;
    w.drawn = 0;
}

void CatCtrlEnd() {
    CatMdlDelete(0);
    CatInit();
}

void CatCtrlMain() {
    CAT_WRK& w = W();
    if (w.ready == 0) {
        if (w.model[0] == nullptr || w.model[1] == nullptr) return;
        if (w.model[0]->IsLoaded() == 0 || w.model[1]->IsLoaded() == 0) return;
        if (w.acs_model != nullptr && w.acs_model->IsLoaded() == 0) return;
        BecomeReady(w);
    }
    w.model[0]->UpdateMatrix();
    w.model[1]->UpdateMatrix();
    CatHeadTrack(&w);
    CatShapeStep(&w);
    // An event hold stops only the actions; matrices, head tracking and blinking go on.
    if (w.free != 0) {
        if (w.act == -1) w.act = CatActFixCheck() != 0 ? 0 : (CatActFreeCheck(), 1);
        const int done = w.act == 0 ? CatActFixMain() : CatActFreeMain();
        if (done == 1) w.act = -1;
        if (w.restart != 0) {
            // The restart comes after this frame's action step, so anything that step chose is
            // discarded and the next frame chooses afresh.
            w.restart = 0;
            ActRestart(w);
        }
    }
    // Updated last, so visibility tests in an action step see the result of the previous frame.
    w.drawn = PlyrCameraAreaIsDrawn(w.room) != 0 ? 1 : 0;
}

// ---------------------------------------------------------------------------
// Queries and setters

CAT_WRK* CatGetWrk(int) { return &cat_wrk; }

// A copy under other names: stay is pet, idle is choice, pet is pet_step, and door is follow
// rather than the door index.
CAT_DEV_VIEW CatDevView(int) {
    const CAT_WRK& w = W();
    CAT_DEV_VIEW v{};
    v.active = w.active;
    v.loaded = w.ready;
    v.visible = w.drawn;
    v.run_act = w.free;
    v.type = w.type;
    v.acs = w.acs;
    v.body = w.model[0] != nullptr;
    v.part = w.model[1] != nullptr;
    v.accessory = w.acs_model != nullptr;
    v.area = w.room;
    for (int k = 0; k < 3; ++k) v.pos[k] = w.pos[k];
    v.facing = w.rot[1];
    v.act = w.act;
    v.label = w.label;
    v.step = w.act_step;
    v.move = w.move;
    v.move_run = w.move_run;
    v.sub = w.sub;
    v.sub_run = w.sub_run;
    v.next = w.next;
    v.stay = w.pet;
    v.idle = w.choice;
    v.idle_step = w.idle_step;
    v.idle_left = w.idle_left;
    v.pet = w.pet_step;
    v.pet_next = w.pet_next;
    v.look = w.look_set;
    v.eye = w.look_eye;
    v.door = w.follow;
    v.motion[0] = w.motion[0];
    v.motion[1] = w.motion[1];
    v.fixed = w.fixed;
    for (int i = 0; i < 6; ++i) v.locks[i] = w.lock[i] != 0;
    return v;
}

// Gives out the live record, not a copy. Its pointers mean nothing after loading, so
// CatCtrlLoadRestore has to follow a load.
int CatGetSaveData(void** out) {
    *out = &cat_wrk;
    return int(sizeof cat_wrk);
}

int CatIsLoaded(int) { return W().ready; }
int CatGetActive(int) { return W().active; }
void CatSetActive(int, int active) { W().active = active; }
int CatIsHeld(int) { return W().free == 0 ? 1 : 0; }
int CatGetLabel(int) { return W().label; }

// Moves the cat but leaves w.label alone; a caller that changes the label must write label or next
// as well.
void CatSetPosLabel(int, int label) {
    if (!CatValidLabel(label)) {
        Vantor_LogPrintf("[cat] label %d out of the table, ignored\n", label);
        return;
    }
    CAT_WRK& w = W();
    const CatLabel& l = cat_label_tbl[label];
    PlaceAt(w, l.room, l.pos, l.yaw);
    EyeReset(w);
    ClearCatBit();
}

void CatSetLabelLock(int, int label, int lock) {
    if (!CatValidLabel(label)) {
        Vantor_LogPrintf("[cat] lock of label %d out of the table, ignored\n", label);
        return;
    }
    W().lock[label] = lock;
}

// Reads four floats from pos and takes the yaw in radians as it is, unlike the tables, whose
// degrees go through DegToRad.
void CatSetPos(int, int room, const float* pos, float yaw) {
    CAT_WRK& w = W();
    w.room = room;
    std::memcpy(w.pos, pos, sizeof w.pos);
    w.rot[1] = yaw;
}

void CatActReset() { ActRestart(W()); }

void CatActRestart(int) {
    CAT_WRK& w = W();
    if (w.active == 0 || w.free == 0) return;
    ActRestart(w);
}

// -1 is accepted and frees the cat from a fixed position. When the cat is held or inactive the
// restart is refused, and the value waits for the next choice.
void CatSetFixPos(int cat, int pos) {
    if (pos < -1 || pos >= CAT_FIX_NUM) {
        Vantor_LogPrintf("[cat] fixed position %d out of the table, ignored\n", pos);
        return;
    }
    W().fixed = int8_t(pos);
    CatActRestart(cat);
}

// Holding stores the label to return to and stops the actions. On release an explicit label wins
// over the stored one; with neither, the cat stays where it is until the restart draws a label.
void CatFixEvent(int cat, int hold, int label) {
    CAT_WRK& w = W();
    if (hold != 0) {
        w.back = int8_t(label);
        w.free = 0;
        ActRestart(w);
        EyeReset(w);
        if (PlyrCameraIsFixed(0) == 0) PlyrCameraSetRandLabel(0, -1, 0);
        return;
    }
    w.restart = 0;
    w.free = 1;
    if (label == -1 && w.back == -1) {
        w.free = -1;
        w.restart = 1;
    } else {
        // The label is placed and waits for the next free action to take it.
        const int to = label == -1 ? w.back : label;
        CatSetPosLabel(cat, to);
        if (CatValidLabel(to)) w.next = int8_t(to);
    }
    w.back = -1;
    EyeReset(w);
}

// ---------------------------------------------------------------------------
// Door sequence

int CatDoorFollowStart(int door, float* pos0, float* pos1) {
    CAT_WRK& w = W();
    // Noted for every door, even when the cat does not follow, because Relocate48 needs the room
    // the player left.
    cat_area_from = GetPlyrAreaNo();
    cat_area_to = -1;
    const CatDoor& d = cat_door_tbl[0];
    const bool waiting =
        w.label == kDoorLabel && w.free != 0 && w.drawn != 0 && w.ready != 0 && w.active != 0 && w.follow == -1;
    // pos0 and pos1 are written only on this path, so the caller may use them only when 1 is
    // returned.
    if (waiting && door == d.door) {
        for (int i = 0; i < 3; ++i) {
            pos0[i] = d.p0[i];
            pos1[i] = d.p1[i];
        }
        pos0[3] = pos1[3] = 1.0f;
        EyeReset(w);
        LockTblSet(3);
        CatMotionCall(0, kDoorStartMotion, 0);
        w.follow = 0;
        return 1;
    }
    if (!waiting) w.follow = -1;
    return 0;
}

void CatDoorFollowGo() {
    CAT_WRK& w = W();
    // Accepts only a follow that has just started, so a stray or repeated call cannot restart the
    // walk.
    if (w.follow != 0) return;
    w.follow = 1;
    w.follow_delay = 0;
}

void CatDoorFollowEnd() { cat_area_to = GetPlyrAreaNo(); }
