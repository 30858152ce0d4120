/*
 * Answers zone and line queries by walking the rectangles of the region files around a position,
 * and pushes circles out of walls by repeated moves. The queries that walk the rectangles first
 * run RegDatGetBuffIDG, because the walk goes over the hit list of the last position search. The
 * camera query leaves its result in mrec_cam, which the getters read until it changes; the
 * rectangle last tested and the last footstep object are likewise kept between calls.
 */
#include "game/map/MapLoad.h"
#include "game/map/map_rectangle.h"

#include <algorithm>
#include <cstring>

#include "game/map/MapRcb.h"
#include "game/map/RegDat.h"
#include "game/map/map_hit.h"
#include "game/map/MapLBuff.h"

MREC_CAM mrec_cam;

namespace {

constexpr int kRcbEntry = 3;
constexpr int kPushes = 4;
constexpr int kLineBlocker = 24;
constexpr int kSpecialCamera = 9;
constexpr int kCameraSets = 3;
constexpr int mrec_cam_type_tbl1[kCameraSets] = {1, 20, 21};
constexpr int mrec_cam_type_tbl8[kCameraSets] = {8, 22, 23};

float (*mrec_test_rect)[4] = nullptr;
RCB_OBJ* mrec_se_info = nullptr;

// Repeats `push` (1 when it moved work) until a pass pushes nothing: 0 and
// out = in without a push, 1 and out = the settled position, `limitResult`
// and out = fallback once four passes have pushed.
template <class Push>
int PushLoop(float* out, const float* in, const float* fallback, int limitResult, Push push) {
    float work[4];
    std::memcpy(work, in, sizeof work);
    int pushes = 0;
    while (push(work)) {
        // The fourth push gives up at once without testing where it landed, so a position can
        // settle after three pushes at most.
        if (++pushes == kPushes) {
            std::memcpy(out, fallback, sizeof work);
            return limitResult;
        }
    }
    std::memcpy(out, pushes == 0 ? in : work, sizeof work);
    return pushes == 0 ? 0 : 1;
}

// A line blocker lets non-strict checks through when its flag word is 1.
bool PassFlagged(const REG_DAT_ST* st) {
    int32_t flag = 0;
    // The flag word directly follows the section header. A section too short to hold it, or a
    // missing one, counts as not flagged.
    if (st != nullptr && st->size >= sizeof(REG_DAT_ST) + sizeof flag)
        std::memcpy(&flag, reinterpret_cast<const uint8_t*>(st) + sizeof(REG_DAT_ST), sizeof flag);
    return flag == 1;
}

// Visits the rectangles of the kind in each file of the last position
// search (hit-list order, then file order) until fn (slot, rectangle)
// answers true; returns whether it did.
template <class Fn>
bool VisitHitRects(int kind, Fn fn) {
    // The hit list is read afresh on each round, so fn must not start another position search:
    // that would change the list under this loop.
    for (int i = 0; i < RegDatGetHitNum(); ++i) {
        const int slot = RegDatGetHitList()[i];
        REG_DAT_VEC* v = RegDatGetVecPtr(slot, kind);
        for (int n = RegDatGetVecNum(slot, kind); n > 0; --n, v = RegDatNextVec(v))
            if (fn(slot, v)) return true;
    }
    return false;
}

// Brings a set of either sign into 0..2 as a table index: 4 gives 1, and -1 gives (-1 + 3) % 3 =
// 2.
int CameraSetRow() { return ((mrec_cam.set % kCameraSets) + kCameraSets) % kCameraSets; }

}  // namespace

int MrecWallPushOut(float r, float* out, const float* in, const float* fallback, int room, int floor, int wallValue) {
    if (MapLoadGetBuffID(room) < 0) return 0;
    void* rcb = MapLoadGetAreaData(room, kRcbEntry);
    return PushLoop(out, in, fallback, 1, [&](float* work) {
        // The door walls are asked only when no room wall pushed, so a pass makes one kind of push
        // and the next pass tests both again from the new position.
        return RcbPushOut(r, rcb, work, work, wallValue, RCB_HIT, 0) != 0 || MapLBuffWallPushOut(r, floor, work) != 0;
    });
}

int MapHitTourouPushOut(float r, float* out, const float* in, const float* fallback, void* rcb, int value) {
    if (rcb == nullptr) return 0;
    return PushLoop(out, in, fallback, 2, [&](float* work) { return RcbPushOut(r, rcb, work, work, value, RCB_TOUROU, 0) != 0; });
}

int MapHitLineCheck(const float* a, const float* b, int buffer, int floor, int strict) {
    // The hit list comes from a alone; b has no say in which files are walked.
    if (RegDatGetBuffIDG(floor, a) == -1) return 1;
    // A pass-flagged blocker crossed ends the look at its file's blockers.
    int passedSlot = -1;
    const bool blocked = VisitHitRects(kLineBlocker, [&](int slot, REG_DAT_VEC* v) {
        // Once a pass-flagged blocker of a slot is crossed, the slot's remaining blockers are
        // skipped, flagged or not, while the other slots are still tested.
        if (slot == passedSlot || !HcBaseIsLineHitRectXZ(a, b, v->v)) return false;
        if (strict || !PassFlagged(RegDatGetStPtr(slot, v->st))) return true;
        passedSlot = slot;
        return false;
    });
    // Passing the line blockers is not enough: the door walls still decide.
    return blocked ? 1 : MapLBuffLineCheck(buffer, floor, a, b);
}

REG_DAT_ST* MrecFindRectStat(int floor, const float* pos, int kind, MREC_STAT_FUNC func) {
    if (RegDatGetBuffIDG(floor, pos) == -1) return nullptr;
    REG_DAT_ST* last = nullptr;
    VisitHitRects(kind, [&](int slot, REG_DAT_VEC* v) {
        // Stored before the test, so MrecGetTestRect gives the rectangle tested last, whether or
        // not it held the position.
        mrec_test_rect = v->v;
        if (!RegDatCheckHitRect(v, pos)) return false;
        last = RegDatGetStPtr(slot, v->st);
        // An answer of 0 from func accepts the zone and ends the walk. If func turns down every
        // zone that holds the position, the last of them is still returned, not null.
        return func == nullptr || func(last) == 0;
    });
    return last;
}

float (*MrecGetTestRect())[4] { return mrec_test_rect; }

int MrecCheckHitRect(int floor, const float* pos, int kind) { return RegDatGetStat(floor, pos, kind) != nullptr; }

int MrecIsInEvent(const float* pos, int label, int floor) {
    const int slot = RegDatGetBuffIDG(floor, pos);
    return slot >= 0 ? MrecIsInEventSub(pos, slot, label) : 0;
}

int MrecIsInEventSub(const float* pos, int slot, int label) {
    // RegDatVecFind4Label answers 0 when the search can go on, and RegDatVecNextFind then steps
    // through the matches, so no other label search may come between them.
    if (RegDatVecFind4Label(slot, label) != 0) return 0;
    while (const REG_DAT_VEC* v = RegDatVecNextFind(slot))
        if (HcBaseIsInRectXZ(pos, v->v)) return 1;
    return 0;
}

int MrecSetCameraSet(int set) {
    mrec_cam.set = set;
    return 0;
}

int MrecSetCameraInfo(int floor, const float* pos, int kind) {
    // Only the results of this call are cleared. The zone in force and its data stay, so outside
    // every zone the getters still give the last camera, and coming back to that zone is a hit
    // without a change.
    mrec_cam.found = nullptr;
    mrec_cam.change = 0;
    mrec_cam.hit = 0;
    // Kinds 1 and 8 stand for the chosen camera set: with set 1 they become 20 and 22. Other kinds
    // are searched as given.
    if (kind == 1) kind = mrec_cam_type_tbl1[CameraSetRow()];
    else if (kind == 8) kind = mrec_cam_type_tbl8[CameraSetRow()];
    // The zone in force ends the search; else the first zone met is taken.
    REG_DAT_ST* found = nullptr;
    if (RegDatGetBuffIDG(floor, pos) != -1)
        VisitHitRects(kind, [&](int slot, REG_DAT_VEC* v) {
            mrec_test_rect = v->v;
            if (!RegDatCheckHitRect(v, pos)) return false;
            REG_DAT_ST* st = RegDatGetStPtr(slot, v->st);
            // Where zones A and B overlap and B is in force, A is taken first, then B replaces it
            // and ends the walk. This keeps the camera from switching while the player stays
            // inside B.
            if (found == nullptr || st == mrec_cam.current) found = st;
            return st == mrec_cam.current;
        });
    mrec_cam.found = found;
    if (found == nullptr) return 0;
    mrec_cam.hit = 1;
    if (found == mrec_cam.current) return 0;
    mrec_cam.change = 1;
    // A section shorter than the record gives only its own bytes.
    std::memset(&mrec_cam.info, 0, sizeof mrec_cam.info);
    std::memcpy(&mrec_cam.info, found, std::min<size_t>(found->size, sizeof mrec_cam.info));
    mrec_cam.current = found;
    return 1;
}

int MrecIsCameraChange() { return mrec_cam.change; }
int MrecIsCameraHit() { return mrec_cam.hit; }
MDAT_CAM_SP* MrecGetCameraInfo() { return &mrec_cam.info; }
int MrecGetCameraType() { return mrec_cam.info.type; }
float MrecGetCameraPrj() { return mrec_cam.info.prj; }
float MrecGetCameraAsobi() { return mrec_cam.info.asobi; }

int MrecGetCameraRotZ(float* out) {
    *out = mrec_cam.info.rotZ;
    return 1;
}

int MrecGetCameraPos(float* out) {
    std::memcpy(out, mrec_cam.info.pos, sizeof mrec_cam.info.pos);
    // The record holds three floats, so the fourth is filled in here and out needs room for four.
    out[3] = 1.0f;
    return 1;
}

int MrecGetCameraInterest(float* out) {
    std::memcpy(out, mrec_cam.info.interest, sizeof mrec_cam.info.interest);
    out[3] = 1.0f;
    return 1;
}

REG_DAT_ST* MrecGetCameraSpInfo(REG_DAT_VEC** out, const REG_DAT_ST* preferred, int floor, const float* pos) {
    return RegDatGetRectAndStat(out, preferred, floor, pos, kSpecialCamera);
}

int MrecCheckOnSameCamRect(const REG_DAT_ST* st, int floor, const float* pos, int kind) {
    return RegDatCheckSameRectStat(st, floor, pos, kind);
}

int MrecSetSEInfo(const float* pos, int mhNo) {
    const int room = MapLoadGetRoomNoNow();
    if (room < 0) return -1;
    // A miss keeps the earlier object and still returns 0, so MrecGetSeNo goes on answering with
    // the last area found.
    if (RCB_OBJ* obj = RcbGetSeObj(MapLoadGetAreaData(room, kRcbEntry), pos, mhNo)) mrec_se_info = obj;
    return 0;
}

int MrecGetSeNo() { return mrec_se_info != nullptr ? mrec_se_info->prm[0] : -1; }

int MrecInitCameraInfo() {
    // The chosen set outlives this reset; MrecReset clears it too.
    const int set = mrec_cam.set;
    mrec_cam = {};
    mrec_cam.set = set;
    return 1;
}

void MrecReset() {
    mrec_cam = {};
    mrec_test_rect = nullptr;
    mrec_se_info = nullptr;
}
