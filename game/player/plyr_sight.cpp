/*
 * Answers sight questions about the current character and runs the finder's frame step. The rate
 * functions turn a yaw difference or a distance into 0..1 and can be multiplied together, while
 * the line checks ask the map whether something blocks the way. PlyrFinderCtrl first has
 * PlyrFinderEneCheck rewrite the finder bits in the ghosts' flag words, then runs the shot, and
 * moves the view or tests for the finder's end when the shot step returns 0. Screen positions are
 * measured from finder_cx and finder_cy in the current record.
 */
#include "game/player/plyr_sight.h"

#include <cmath>

#include "game/common/lock_tbl.h"
#include "game/effect/effect_geom.h"
#include "game/enemy/ene_sight.h"
#include "game/enemy/enemy.h"
#include "game/graph3d/gra3d.h"
#include "game/ingame/map_area.h"
#include "game/ingame/story_door.h"
#include "game/map/MapCtrl.h"
#include "game/map/MapLoad.h"
#include "game/map/MapRcb.h"
#include "game/map/cam_stance.h"
#include "game/map/map_rectangle.h"
#include "game/player/player_internal.h"
#include "game/player/plyr_mdl.h"
#include "game/player/plyr_param.h"
#include "game/player/plyr_finder_move.h"
#include "game/player/cat_ctrl.h"
#include "game/player/photo.h"
#include "game/photo/finder_photo.h"
#include "game/photo/finder_view.h"
#include "game/player/unit_ctl.h"

using namespace PlayerInternal;

namespace {

// Finder bits of a ghost's flag word that each check starts from.
constexpr uint64_t kCapturable = 1ull << 6;
constexpr uint64_t kInRange = 1ull << 7;
constexpr uint64_t kInFrame = 1ull << 9;
constexpr uint64_t kInRadius = 1ull << 10;
// The whole set is cleared at the start of a check, including bits 4 and 35, which the check
// itself does not set again.
constexpr uint64_t kFinderBits = kCapturable | kInRange | kInFrame | kInRadius | (1ull << 4) | (1ull << 35);
constexpr uint64_t kExcluded = 1ull << 20;
constexpr uint64_t kNoCheck = 1ull << 16;
constexpr uint32_t kCaptureFlag = 1u << 5;  // the ghost's own capture flag (32-bit flags)
constexpr float kSightCone = 2.0944f;       // 120 degrees
constexpr float kSightDist = 200.0f;
constexpr float kNearCapture = 12.0f;
constexpr float kNearRange = 20.4f;
constexpr float kObjectRange = 200.0f;

float SightDist(const float* a, const float* b) {
    const float dx = a[0] - b[0], dy = a[1] - b[1], dz = a[2] - b[2];
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

// With deg 60, a point 15 degrees off gives (60 - 15) / 60 = 0.75; one exactly 60 degrees off
// gives 0.
float Rate(float deg, float d) {
    const float x = deg * kDeg;
    d = std::fabs(Wrap(d));
    return d <= x ? (x - d) / x : 0.0f;
}

// Testing near first means the division is reached only when near < d < far, so the divisor is
// positive. For near 100 and far 300, d = 150 gives 1 - 50 / 200 = 0.75.
float DistRate(float near, float far, float d) {
    if (d <= near) return 1.0f;
    if (d < far) return 1.0f - (d - near) / (far - near);
    return 0.0f;
}

bool Finder(const PLYR_WRK& w) { return (w.flags & PLYR_FLG_FINDER) != 0; }

}  // namespace

float PlyrViewRate(float deg, const float* pt) {
    const PLYR_WRK& w = Cur();
    const float* cam = gra3dcamGetPosition();
    // Stance is tested before the finder, so it wins if both flags are set. It measures against
    // the line from the camera to the stance target, not the character's facing.
    if (w.flags & PLYR_FLG_STANCE) return Rate(deg, GetTrgtRotY(cam, pt) - GetTrgtRotY(cam, CamStanceGetTarget()));
    if (Finder(w)) return Rate(deg, GetTrgtRotY(cam, pt) - w.rot[1]);
    return Rate(deg, GetTrgtRotY(w.pos, pt) - PlyrGetJointRotY(27));
}

float PlyrCamViewRate(float deg, const float* pt) {
    const float* cam = gra3dcamGetPosition();
    const float ref = Finder(Cur()) ? Cur().rot[1] : GetTrgtRotY(cam, gra3dcamGetTarget());
    return Rate(deg, GetTrgtRotY(cam, pt) - ref);
}

float PlyrDistRate(float near, float far, const float* pt) { return DistRate(near, far, SightDist(Cur().pos, pt)); }

float PlyrCamDistRate(float near, float far, const float* pt) {
    return DistRate(near, far, SightDist(gra3dcamGetPosition(), pt));
}

int PlyrViewDistCheck(float near, float far, float deg, const float* pt, float* dist) {
    const float d = SightDist(Cur().pos, pt);
    if (dist != nullptr) *dist = d;
    int r = PlyrViewRate(deg, pt) > 0.0f ? 1 : 0;
    // Agrees with DistRate being above 0: a distance of exactly far does not count, unless near is
    // at least as large.
    if (d <= near || d < far) r |= 2;
    return r;
}

float PlyrViewDistRate(float near, float far, float deg, const float* pt) {
    return PlyrViewRate(deg, pt) * PlyrDistRate(near, far, pt);
}

float PlyrViewDistRate2(float near, float far, float deg, const float* pt) {
    return PlyrViewDistRate(near, far, deg, pt);
}

int PlyrEneViewCheck(float dist, float deg) {
    const PLYR_WRK& w = Cur();
    // The two bits are gathered separately, so they may come from different ghosts; 3 does not
    // mean that one ghost is both in view and close.
    int r = 0;
    for (const ENE_WRK& e : ene_wrk) {
        if (e.state != 3) continue;
        if (CheckEneView(w.pos, e.pos, w.rot[1], 9999.0f, deg)) r |= 1;
        if (e.dist <= dist) r |= 2;
    }
    return r;
}

// Without a current character nothing is in sight.
int PlyrLineHitCheck(const float* pt) {
    if (PlyrGetCurWrk() == nullptr) return 1;
    const PLYR_WRK& w = Cur();
    return MapHitLineCheck(w.pos, pt, MapLoadGetBuffID(GetPlyrAreaNo()), w.floor, w.mode == PLYR_MODE_STANCE) != 0;
}

int PlyrAreaLineHitCheck(const float* p, const float* q) {
    if (PlyrGetCurWrk() == nullptr) return 1;
    const int room = GetPlyrAreaNo();
    if (MapHitLineCheck(p, q, MapLoadGetBuffID(room), Cur().floor, 0) != 0) return 1;
    // A room that is not resident (-1) has no boundary to find.
    return MapAreaHitLineCheck(p, q, room) > 0 ? 1 : 0;
}

int PlyrOnMapObj(int kind) {
    if (PlyrGetCurWrk() == nullptr) return 0;
    const PLYR_WRK& w = Cur();
    const int room = MapAreaNoGet();
    const int door = MapDoorModeGet();
    const int mh = door == 0 || door == 1 || door == 3 ? MapDoorRoomMhGet(MapLoadGetBuffID(room)) : w.mh_no;
    RCB_OBJ* objs[2];
    // objs has room for two entries, and the returned count bounds the loop.
    const int n = RcbGetMotObj(MapLoadGetAreaData(room, kRcbEntry), mh, w.pos, objs);
    for (int i = 0; i < n; ++i)
        if (objs[i]->prm[1] == kind) return 1;
    return 0;
}

int FrameInsideChk(const float* pt, float* x, float* y) {
    // x and y are written even when the answer is 0, which PlyrFinderTargetCheck relies on for its
    // distance.
    WorldToScreenPos(pt, x, y);
    const PLYR_WRK& w = Cur();
    return std::fabs(*x - w.finder_cx) <= PLYR_FINDER_HALF_W && std::fabs(*y - w.finder_cy) <= PLYR_FINDER_HALF_H ? 1
                                                                                                                  : 0;
}

int PlyrFinderTargetCheck(float deg, float dist, const float* pt, float* out) {
    const PLYR_WRK& w = Cur();
    // Failing the cone test leaves out untouched; a point in the cone but outside the frame still
    // gets its distance written.
    if (OutSightChk(pt, gra3dcamGetPosition(), w.rot[1], deg * kDeg, dist)) return 0;
    float x = 0.0f, y = 0.0f;
    const int in = FrameInsideChk(pt, &x, &y);
    if (out != nullptr) *out = GetLength2D(x - w.finder_cx, y - w.finder_cy);
    return in;
}

void PlyrFinderEneCheck() {
    const PLYR_WRK& w = Cur();
    const float radius = PlyrGetFinderRadius(255, 255);
    const float range = PlyrGetShotRange(255, 255);
    for (ENE_WRK& e : ene_wrk) {
        // Cleared before any skip, so a ghost that has become inactive or excluded does not keep
        // marks from an earlier frame.
        e.flags &= ~kFinderBits;
        if (e.state != 3 || (e.flags & kExcluded)) continue;
        if (OutSightChk(e.head_pos, gra3dcamGetPosition(), w.rot[1], kSightCone, kSightDist)) continue;
        float x = 0.0f, y = 0.0f;
        if (!FrameInsideChk(e.head_pos, &x, &y)) continue;
        e.flags |= kInFrame;
        // Written only for ghosts inside the frame; otherwise the old position stays, so kInFrame
        // must be checked before using it. finder_dist depends on kInRadius in the same way.
        e.scr_pos[0] = x;
        e.scr_pos[1] = y;
        const float r = GetLength2D(x - w.finder_cx, y - w.finder_cy);
        const bool in_radius = r <= radius;
        if (in_radius) {
            e.finder_dist = r;
            e.flags |= kInRadius;
        }
        // Such a ghost keeps its frame and radius marks but can become neither capturable nor in
        // range.
        if (e.flags & kNoCheck) continue;
        const bool chance = (e.flags & (ENE_FLG_CHANCE1 | ENE_FLG_CHANCE2)) != 0;
        // A chance or a distance up to 12 counts only once finder_settle has run out; the ghost's
        // own capture flag ignores that wait.
        if (((chance || e.dist <= kNearCapture) && w.finder_settle <= 0) || (e.dat_flags & kCaptureFlag)) {
            e.flags |= kCapturable;
        }
        if (!(e.flags & kCapturable)) continue;
        // A ghost outside the finder circle can still count as in range when it is within 20.4,
        // except for kind 2, which must be inside the circle.
        if (!in_radius && !(e.dist <= kNearRange && e.kind != 2)) continue;
        // Kind 2 uses a fixed 200 in place of the upgradeable range, which for character 0 starts
        // at 80.
        if (e.dist <= (e.kind == 2 ? kObjectRange : range)) e.flags |= kInRange;
    }
}

void PlyrFinderCtrl() {
    PLYR_WRK& w = Cur();
    // The speed bits are dropped before the early return, so no walk or run bit survives a frame
    // in which control is locked.
    w.move_flags &= ~uint64_t(0xF);
    if (w.status == 1 || w.status == 3 || IsLockTblOn(kLockControl)) return;
    // Runs before the shot step, so the marks are from this frame.
    PlyrFinderEneCheck();
    // Peeping takes precedence over the cat view. While peeping but not yet looking, neither the
    // shot nor the end check runs.
    if (w.view_bits & 1) {
        if (PeepStateIsLook() && PlyrFinderShotCtrl() == 0) {
            PeepLookCtrl();
            PlyrFinderEndCheck();
        }
    } else if (w.view_bits & 2) {
        if (PlyrFinderShotCtrl() == 0) {
            CatViewCtrl();
            PlyrFinderEndCheck();
        }
    } else if (PlyrFinderShotCtrl() == 0) {
        PlyrFinderMoveCtrl();
        PlyrFinderEndCheck();
    }
    // Counted down after the ghost check, so a value of 3 still holds back three checks if nothing
    // else changes it. The early return above freezes the count.
    if (w.finder_settle > 0) --w.finder_settle;
}
