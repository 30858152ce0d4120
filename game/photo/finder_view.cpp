/*
 * Raises and lowers the camera, turns the view toward ghosts and places the first-person camera.
 * The finder bits in the player's flags go from start to up to end and back to none; start and end
 * wait for an animation, or pass at once when no model can play it, and crawling skips both. A
 * timed turn accelerates from saved angles, a velocity turn adds an equal yaw step per frame, and
 * ClearTurn stops either. FinderViewCameraCtrl advances the turn before computing the eye, so the
 * picture uses the new angles.
 */
#include "game/photo/finder_view.h"

#include <cmath>

#include "game/common/lock_tbl.h"
#include "game/enemy/enemy.h"
#include "game/graph3d/gra3d.h"
#include "game/ingame/item.h"
#include "game/map/MapEff.h"
#include "game/map/MapObjWrk.h"
#include "game/map/map_camera.h"
#include "game/photo/finder_charge.h"
#include "game/photo/finder_judge.h"
#include "game/photo/fndr_parts.h"
#include "game/photo/photo_film.h"
#include "game/photo/photo_mode.h"
#include "game/player/player.h"
#include "game/player/player_anime.h"
#include "game/player/player_internal.h"
#include "game/player/plyr_dmg.h"
#include "game/player/plyr_mdl.h"
#include "game/player/cat_ctrl.h"
#include "game/player/photo.h"
#include "game/player/unit_ctl.h"
#include "game/system/pad_wrk.h"
#include "vantor/vantor_log.h"
#include "vantor/vantor_over_shoulder.h"

using namespace PlayerInternal;

// World y grows downward, so -1.5 lifts character 1's eye and 1.2 lowers character 2's.
const float finder_eye_ofs[3] = {0.0f, -1.5f, 1.2f};

namespace {

constexpr int kKeyRaise = 3;
constexpr int kKeyLower = 4;
constexpr int kLockFinder = 12;
constexpr int kItemCamera2 = 10;
constexpr uint64_t kTimedTurn = 1ull << 18;
constexpr uint64_t kVelocityTurn = 1ull << 21;
constexpr uint64_t kCarryWalk = 1ull << 25;
// Marks that must not survive into a new finder session; bit 4 is the charging mark set by
// PlyrShotChargeCtrl.
constexpr uint64_t kEneFinderBits = (1ull << 4) | (1ull << 6) | (1ull << 7) | (1ull << 9) | (1ull << 10) |
                                    (1ull << 32) | (1ull << 35);
constexpr float kTurnReach = 200.0f;
constexpr int kAutoTurnFrames = 10;
constexpr int kLookAxisX = 0, kLookAxisY = 1;  // the right stick
constexpr uint8_t kStickCentre = 128;

float finder_view_turn_time = 0.0f;  // frames of the timed turn
float finder_turn_elapsed = 0.0f;
int finder_turn_count = 0;           // frames left of the velocity turn
// Yaw at the moment of raising, given back on lowering when her status is 4.
float finder_entry_yaw = 0.0f;

bool Pressed(int key) { return CheckPadTrgPlaySe(int(pad_key[key] & 0xFFFF), -1, 0) != 0; }
bool Busy(const PLYR_WRK& w) { return w.status == 1 || w.status == 3; }
bool Held(const PLYR_WRK& w) { return w.status == 4 && InDamage(w); }
// Plays the camera's raising (`lower` 0) or lowering (1) anime of the pose
// she is in, the plain standing pair blending in over 10 frames and the
// others over 8.
void PlayFinderAnime(const PLYR_WRK& w, int lower) {
    // The order of the tests decides: the low walk wins over the cat, and the cat over a hold.
    int pose = PLYR_FINDER_STAND;
    if (w.move_flags & kCarryWalk) pose = PLYR_FINDER_LOW;
    else if (w.view_bits & 2) pose = PLYR_FINDER_CAT;
    else if (Held(w) && w.hold_kind == 4) pose = PLYR_FINDER_HOLD4;
    else if (Held(w) && w.hold_kind == 1) pose = PLYR_FINDER_HOLD1;
    // Each table entry is the raising and the next number the lowering, so standing raises with
    // 105 and lowers with 106.
    SetPlyrAnime(plyr_finder_anime[pose] + lower, pose == PLYR_FINDER_STAND ? 10 : 8, 255, 255, 0, 0.0f);
}
// Whether her raise and lower animations can play: without a model ready
// to play them on (hers refused, or not yet built) none starts, and neither
// the player frame (which waits for her model) nor anything else would see
// one end; the camera then comes up, and goes down, at once.
bool CanAnimate(const PLYR_WRK& w) { return w.mdl_ready != 0; }

bool Has(int item) {
    const int16_t* n = ItemGetCnt(item);
    return n != nullptr && *n > 0;
}

// Stops both kinds of turn and leaves the angles where they are. It zeroes the rates, so a new
// turn must call it before setting its own.
void ClearTurn(PLYR_WRK& w) {
    w.flags &= ~kTimedTurn;
    w.move_flags &= ~kVelocityTurn;
    w.finder_turn_rate[0] = w.finder_turn_rate[1] = 0.0f;
    finder_turn_count = 0;
    finder_turn_elapsed = 0.0f;
}

void Eye(const PLYR_WRK& w, float* eye) {
    // Treats the eye height as an arm that tilts with the pitch. With h at -10 and pitch 0 the eye
    // is 10 above pos; at pitch 0.1 it moves about 1 backward and sinks slightly.
    const float p = w.view_pitch, y = w.rot[1], h = w.eye_ofs;
    eye[0] = w.pos[0] + std::sin(y) * std::sin(p) * h;
    eye[1] = w.pos[1] + std::cos(p) * h;
    eye[2] = w.pos[2] + std::cos(y) * std::sin(p) * h;
    eye[3] = 1.0f;
}

bool TurnCandidate(const ENE_WRK& e) {
    return e.state == 3 && e.hp > 0 && !(e.flags & (1ull << 20)) && e.alpha > 0;
}

// Height is ignored, so a ghost on another floor can count as near.
float GroundDist(const PLYR_WRK& w, const ENE_WRK& e) { return GetLength2D(e.pos[0] - w.pos[0], e.pos[2] - w.pos[2]); }

// Aims at a ghost: the pitch at once, the yaw difference into the turn.
void AimAt(PLYR_WRK& w, const ENE_WRK& e, float* rot) {
    float eye[4];
    // The eye depends on the current pitch and eye height, so both must be set beforehand. Only
    // rot is written; the callers apply it to the view.
    Eye(w, eye);
    UnitGetTrgtRot(eye, e.head_pos, rot, 3);
}

}  // namespace

// The order must match the pose enum, since PlayFinderAnime indexes this table with it.
const uint8_t plyr_finder_anime[PLYR_FINDER_ANIME_NUM] = {105, 150, 173, 101, 103};

// A higher display rate narrows the view: at zoom 1 a rate of 0.85 gives 0.835 and a rate of 1
// gives about 0.71.
float FinderViewFov(float zoom, float disp_rate) { return 0.835f * zoom * (1.85f - disp_rate); }

void PlyrFinderStartCheck() {
    PLYR_WRK& w = Cur();
    if (!Has(PHOTO_CAMERA_ITEM) && !Has(kItemCamera2)) return;
    if (IsLockTblOn(kLockFinder) || (w.move_flags & PLYR_MV_TURN) || Busy(w)) return;
    if (Pressed(kKeyRaise)) PlyrFinderModeStart();
}

void PlyrFinderModeStart() {
    PLYR_WRK& w = Cur();
    // Any finder bit, including that of lowering, blocks a new start, so the charge and gauges are
    // not reset in mid-use.
    if (w.flags & PLYR_FLG_FINDER_ANY) return;
    Vantor_LogPrintf("finder: raising the camera\n");
    ClearTurn(w);
    Vantor_OverShoulderFinderStart(&w.rot[1], &w.view_pitch);
    // Saved after the call above, which receives pointers to both angles, so a yaw changed there
    // is the one kept.
    finder_entry_yaw = w.rot[1];
    w.finder_cx = 320.0f;
    w.finder_cy = 224.0f;

    PHOTO_MODE_WRK* pm = GetPhotoModeWrk();
    pm->zoom = 1.0f;
    pm->charge.Init();
    pm->charge.Reset();
    PhotoWrk274Init(&pm->w274);
    PhotoWrk180Init(&pm->w180);
    PhotoWrk288Init(&pm->w288);
    EneMarkInit(&pm->mark);
    pm->lens.LabelReset();
    PhotoGage4bcSnap(&pm->w4bc);
    PhotoShakeReset();

    const bool crawl = (w.flags & PLYR_FLG_CRAWL) != 0;
    // While crawling the eye height already in the record is kept.
    if (!crawl) {
        // Both points start at her position, so a joint that is not filled in counts as height 0.
        float a[4] = {w.pos[0], w.pos[1], w.pos[2], 1.0f}, b[4] = {w.pos[0], w.pos[1], w.pos[2], 1.0f};
        PlyrGetJointPos(16, a, nullptr);
        PlyrGetJointPos(4, b, nullptr);
        const int ch = PlyrGetCurNo();
        // Midway between the two joints, relative to her position: heights of -150 and -140 give
        // -145, and character 1 ends at -146.5. An unknown character number uses the first offset.
        w.eye_ofs = (a[1] + b[1]) * 0.5f - w.pos[1] + finder_eye_ofs[ch >= 0 && ch < 3 ? ch : 0];
    }
    if (w.view_bits & 2) CatViewInit();
    // Must follow the eye height, because aiming at a ghost starts from the eye.
    PlyrFinderAutoTurn();
    for (ENE_WRK& e : ene_wrk) e.flags &= ~kEneFinderBits;

    // Crawling has no raising animation, so the finder is up at once.
    if (crawl) {
        w.flags = (w.flags & ~PLYR_FLG_FINDER_ANY) | PLYR_FLG_FINDER;
        ReqFinderInOverRap(8);
    } else {
        const bool real = pm->GetMode() == PHOTO_MODE_REAL;
        PlyrSet280Req(real ? 2 : 1, 0, 0, 128, 0);
        PlayFinderAnime(w, 0);
        w.flags = (w.flags & ~PLYR_FLG_FINDER_ANY) | PLYR_FLG_FINDER_START;
        // Comes after the start bit is set, since PlyrFinderStartEnd replaces that bit with the
        // finder bit; the other way round she would stay in the start state.
        if (!CanAnimate(w)) PlyrFinderStartEnd();
    }
    // The look stick's reading of this frame is spent: it reads centred
    // until the next pad read.
    pad_wrk[0].analog[kLookAxisX] = kStickCentre;
    pad_wrk[0].analog[kLookAxisY] = kStickCentre;
}

void PlyrFinderStartEnd() {
    PLYR_WRK& w = Cur();
    // Keeps waiting until the animation has ended, unless she has no model to play one.
    if (!(w.flags & PLYR_FLG_ANIME_END) && CanAnimate(w)) return;
    w.flags = (w.flags & ~PLYR_FLG_FINDER_ANY) | PLYR_FLG_FINDER;
    Vantor_LogPrintf("finder: camera up with %d shots of film %d\n", FilmGetNum(GetFilmWrk()),
                     FilmGetType(GetFilmWrk()));
    ReqFinderInOverRap(3);
    MapObjUpdate(-1);
    MapEffVisibleUpdate();
}

void PlyrFinderEndCheck() {
    const PLYR_WRK& w = Cur();
    if ((w.move_flags & PLYR_MV_TURN) || Busy(w)) return;
    if (Pressed(kKeyLower)) PlyrFinderModeEnd();
}

void PlyrFinderModeEnd() {
    PLYR_WRK& w = Cur();
    // The start state passes too, so a raising can be turned into a lowering before it has
    // finished.
    if (!(w.flags & PLYR_FLG_FINDER_ANY)) return;
    if (w.flags & PLYR_FLG_CRAWL) {
        ReqFinderInOverRap(5);
        w.flags &= ~PLYR_FLG_FINDER_ANY;
    } else {
        PlayFinderAnime(w, 1);
        w.flags = (w.flags & ~PLYR_FLG_FINDER_ANY) | PLYR_FLG_FINDER_END;
        if (w.status == 4) w.rot[1] = finder_entry_yaw;
    }
    MapObjUpdate(-1);
    MapEffVisibleUpdate();
    // The end bit is tested because the crawling branch has already cleared the finder bits and
    // has nothing left to finish.
    if ((w.flags & PLYR_FLG_FINDER_END) && !CanAnimate(w)) PlyrFinderEndEnd();
}

void PlyrFinderEndEnd() {
    PLYR_WRK& w = Cur();
    if (!(w.flags & PLYR_FLG_ANIME_END) && CanAnimate(w)) return;
    w.flags &= ~PLYR_FLG_FINDER_ANY;
    Vantor_LogPrintf("finder: camera down\n");
    // A hold that is still going on gets its loop animation back, in place of the lowering one.
    if (Held(w)) SetPlyrAnime(PlyrHoldLoopAnime(w.hold_kind), 255, 255, 255, 1, 0.0f);
}

void PlyrFinderModeCancel() {
    PLYR_WRK* p = PlyrGetCurWrk();
    // A camera already on its way down is left to finish.
    if (p == nullptr || !(p->flags & (PLYR_FLG_FINDER_START | PLYR_FLG_FINDER))) return;
    PLYR_WRK& w = *p;
    w.flags &= ~PLYR_FLG_FINDER_ANY;
    // Read before the mode is overwritten, so the test sees the state she was in; a damage
    // animation is then not replaced by the idle one.
    const bool damage = InDamage(w);
    w.mode = PLYR_MODE_NORMAL;
    if (!damage) SetPlyrAnime(0, 255, 255, 255, 0, 0.0f);
}

int PlyrIsFinderModeOff() {
    const PLYR_WRK* w = PlyrGetCurWrk();
    // No current player counts as the finder being off.
    return w == nullptr || !(w->flags & PLYR_FLG_FINDER_ANY);
}

int PlyrGetFinderState() {
    const PLYR_WRK* w = PlyrGetCurWrk();
    if (w == nullptr) return 0;
    if (w->flags & PLYR_FLG_FINDER) return 1;
    return (w->flags & (PLYR_FLG_FINDER_START | PLYR_FLG_FINDER_END)) ? 2 : 0;
}

void PlyrFinderAutoTurn() {
    PLYR_WRK& w = Cur();
    ClearTurn(w);
    if (!GetLensWrk()->GetFunc(3)) return;
    int count = 0;
    const ENE_WRK* nearest = nullptr;
    for (const ENE_WRK& e : ene_wrk) {
        if (!TurnCandidate(e) || !(e.flags & ENE_FLG_IN_VIEW) || (e.dat_flags & ((1u << 8) | (1u << 11)))) continue;
        ++count;
        if (nearest == nullptr || GroundDist(w, e) < GroundDist(w, *nearest)) nearest = &e;
    }
    // Ghosts beyond the reach count too, so two in view mean no turn even if only one is near. The
    // count test comes first because nearest is null when nothing was found.
    if (count != 1 || GroundDist(w, *nearest) > kTurnReach) return;
    float rot[4] = {};
    AimAt(w, *nearest, rot);
    // The pitch snaps at once; only the yaw is turned over time.
    w.view_pitch = rot[0];
    // Holds the whole yaw difference for now; FinderViewTurnStart divides it into steps.
    w.finder_turn_rate[1] = Wrap(rot[1] - w.rot[1]);
    FinderViewSetTurnTime(kAutoTurnFrames);
    FinderViewTurnReq();
}

void FinderViewTurnToEne(int frames, int slot) {
    PLYR_WRK& w = Cur();
    // A valid slot is used as it stands, without the candidate and distance tests of the search
    // below.
    const ENE_WRK* target = slot >= 0 && slot < ENE_WRK_MAX ? &ene_wrk[slot] : nullptr;
    if (target == nullptr) {
        for (const ENE_WRK& e : ene_wrk) {
            if (!TurnCandidate(e) || GroundDist(w, e) > kTurnReach) continue;
            if (target == nullptr || GroundDist(w, e) < GroundDist(w, *target)) target = &e;
        }
        if (target == nullptr) return;
    }
    float rot[4] = {};
    AimAt(w, *target, rot);
    // Comes before the rates are set, as it would zero them.
    ClearTurn(w);
    if (frames <= 0) {
        w.view_pitch = rot[0];
        w.rot[1] = rot[1];
        return;
    }
    const float t = float(frames);
    w.finder_turn_from[0] = w.view_pitch;
    w.finder_turn_from[1] = w.rot[1];
    // An acceleration chosen to land on the target at frame t. A difference of 0.9 over 30 frames
    // gives 0.002; frame 15 has covered 0.225 and frame 30 the full 0.9. Wrap keeps the difference
    // within one turn.
    w.finder_turn_rate[0] = 2.0f * Wrap(rot[0] - w.view_pitch) / (t * t);
    w.finder_turn_rate[1] = 2.0f * Wrap(rot[1] - w.rot[1]) / (t * t);
    finder_view_turn_time = t;
    finder_turn_elapsed = 0.0f;
    w.flags |= kTimedTurn;
}

void FinderViewSetTurnTime(float frames) { finder_view_turn_time = frames; }

void FinderViewTurnStart() {
    PLYR_WRK& w = Cur();
    finder_turn_count = kAutoTurnFrames;
    // Expects the full yaw difference in the rate: 0.5 becomes ten steps of 0.05. A second call
    // would divide it again.
    w.finder_turn_rate[1] /= float(kAutoTurnFrames);
    w.move_flags |= kVelocityTurn;
}

void FinderViewTurnReq() { FinderViewTurnStart(); }

void FinderViewTurnCtrl() {
    PLYR_WRK& w = Cur();
    if (w.flags & kTimedTurn) {
        finder_turn_elapsed += 1.0f;
        const float t = finder_turn_elapsed;
        // Computed from the start angle each time, so rounding does not add up over the frames.
        w.view_pitch = Wrap(w.finder_turn_from[0] + 0.5f * w.finder_turn_rate[0] * t * t);
        w.rot[1] = Wrap(w.finder_turn_from[1] + 0.5f * w.finder_turn_rate[1] * t * t);
        // The final angles are applied before the turn is cleared, so the last frame reaches the
        // target.
        if (t >= finder_view_turn_time) ClearTurn(w);
        return;
    }
    if (finder_turn_count > 0) {
        w.rot[1] = Wrap(w.rot[1] + w.finder_turn_rate[1]);
        if (--finder_turn_count == 0) ClearTurn(w);
    }
}

void FinderViewTurnMain() { FinderViewTurnCtrl(); }

void FinderViewCameraCtrl() {
    PLYR_WRK& w = Cur();
    // These two views set the camera themselves; the turn does not advance and no finder field of
    // view is set here.
    if (w.view_bits & 1) {
        CameraSetFromRotPair();
        return;
    }
    if (w.view_bits & 2) {
        CatViewCameraSet();
        return;
    }
    // The velocity turn is stepped here, and the other branch calls FinderViewTurnCtrl, so the yaw
    // moves at most one step per frame.
    if (w.move_flags & kVelocityTurn) {
        if (finder_turn_count > 0) {
            w.rot[1] = Wrap(w.rot[1] + w.finder_turn_rate[1]);
            if (--finder_turn_count == 0) ClearTurn(w);
        }
    } else {
        FinderViewTurnCtrl();
    }
    float eye[4];
    Eye(w, eye);
    const float p = w.view_pitch, y = w.rot[1];
    // World y grows downward: a positive pitch looks up.
    float target[4] = {eye[0] + 1000.0f * std::cos(p) * std::sin(y), eye[1] - 1000.0f * std::sin(p),
                       eye[2] + 1000.0f * std::cos(p) * std::cos(y), 1.0f};
    // The target lies 1000 units along the view from this eye, so only its direction matters.
    gra3dcamSetPosition(eye);
    gra3dcamSetTarget(target, 1);
    gra3dcamSetFov(FinderViewFov(GetPhotoModeWrk()->GetZoom(), GetPhotoModeWrk()->charge.GetDispRate()));
    PhotoShakeWork();  // shakes and applies the camera
}

void FinderViewHook0(PLYR_WRK*, PLYR_WRK*) {}
void FinderViewHook1(PLYR_WRK*, PLYR_WRK*) {}
