// Room collision queries over prepared files: push-out, line hits, footstep
// areas, floors, height-map changes and motion objects.
#include <cmath>
#include <cstring>

#include "game/map/MapRcb.h"
#include "game/map/map_hit.h"
#include "game/map/map_rcb_internal.h"

namespace {

// Floor names hold the floor number less this, so 2 means floor 13. It is also the answer when no
// floor object matches.
constexpr int kFloorBase = 11;
// The caller's list in RcbGetSeNoList must have room for this many ints.
constexpr int kSeNoMax = 8;

// Copies four floats, w included, so positions passed in or out must be four long.
void Copy(float* out, const float* in) { std::memcpy(out, in, 4 * sizeof(float)); }

// Tests the two triangles on either side of the diagonal from vertex 0 to vertex 2, in XZ only.
bool Holds(float* const quad[4], const float* pos) {
    return HcBaseIsInTriXZ(pos, quad[0], quad[1], quad[2]) || HcBaseIsInTriXZ(pos, quad[0], quad[2], quad[3]);
}

// The quad's vertices as four consecutive points.
void Gather(float (*quad)[4], float* const v[4]) {
    for (int i = 0; i < 4; ++i) Copy(quad[i], v[i]);
}

// Parameter 1 of floors and height-map changes reads unsigned.
int Unsigned(int16_t v) { return static_cast<uint16_t>(v); }

// Appends v to list unless present; false when the list is full.
bool AddDistinct(int* list, int* count, int capacity, int v) {
    // Looked up before the capacity test, so a value already in a full list still returns true.
    for (int i = 0; i < *count; ++i)
        if (list[i] == v) return true;
    if (*count >= capacity) return false;
    list[(*count)++] = v;
    return true;
}

}  // namespace

// Works on a copy, so in and out may be the same vector. The walk ends at the first quad that
// pushes, so one call resolves one quad. out is written in every case, with the unchanged position
// if nothing pushed or the file is not usable.
int RcbPushOut(float r, void* file, float* out, const float* in, int value, int kind, int prmIdx) {
    float work[4];
    Copy(work, in);
    RCB_HEAD* h = RcbUsable(file);
    const bool pushed = h != nullptr && RcbVisitQuads(h, kind, value, prmIdx, [&](RCB_OBJ&, float* const v[4]) {
        float quad[4][4];
        Gather(quad, v);
        return MapHitPushOutQuad(r, work, quad) != 0;
    });
    Copy(out, work);
    return pushed ? 1 : 0;
}

// Finds the crossing nearest to a among the edges of the matching quads. Each hit pulls the end of
// the segment in to the crossing, so later quads are tested against the shorter segment: after a
// hit at distance 6, one at 4 can still replace it. Without a hit, out is left untouched.
int RcbLineHit(void* file, float* out, const float* a, const float* b, int16_t value, int16_t kind, int16_t prmIdx) {
    RCB_HEAD* h = RcbUsable(file);
    if (h == nullptr) return 0;
    float end[4], cross[4];
    Copy(end, b);
    float best = 0.0f;
    bool hit = false;
    RcbVisitQuads(h, kind, value, prmIdx, [&](RCB_OBJ&, float* const v[4]) {
        float quad[4][4];
        Gather(quad, v);
        if (!HcBaseIsNearSegRect(quad, a, end)) return false;
        for (int i = 0; i < 4; ++i) {
            // The modulo closes the outline, so the fourth edge runs from vertex 3 back to vertex
            // 0.
            if (!CamSegCrossXZ(cross, a, end, v[i], v[(i + 1) % 4])) continue;
            const float dx = cross[0] - a[0], dz = cross[2] - a[2];
            const float d = std::sqrt(dx * dx + dz * dz);
            if (hit && !(d <= best)) continue;
            best = d;
            hit = true;
            Copy(end, cross);
        }
        // Goes on even after a hit, because a later quad may be crossed nearer to a.
        return false;
    });
    if (hit) Copy(out, end);
    return hit ? 1 : 0;
}

RCB_OBJ* RcbGetSeObj(void* file, const float* pos, int mhNo) {
    RCB_HEAD* h = RcbUsable(file);
    RCB_OBJ* kept = nullptr;
    if (h == nullptr) return nullptr;
    RcbVisitQuads(h, RCB_SE, mhNo, 1, [&](RCB_OBJ& obj, float* const v[4]) {
        // The lowest parameter 2 wins: of areas with 3 and 1 under the point, the one with 1 is
        // kept. On a tie the earlier one stays, as the comparison is strict.
        if (Holds(v, pos) && (kept == nullptr || obj.prm[2] < kept->prm[2])) kept = &obj;
        return false;
    });
    return kept;
}

// The walk ends when a new floor type no longer fits; repeated types do not end it. An unusable
// file or a null list gives 0.
int RcbGetSeNoList(void* file, int* list) {
    RCB_HEAD* h = RcbUsable(file);
    int count = 0;
    if (h != nullptr && list != nullptr)
        RcbVisitObjs(h, RCB_SE, 0, -1,
                     [&](RCB_GROUP&, RCB_OBJ& obj) { return !AddDistinct(list, &count, kSeNoMax, obj.prm[0]); });
    return count;
}

// out must hold two pointers; both are cleared before the file is looked at. Returns -1 rather
// than 0 when nothing holds the point.
int RcbGetMotObj(void* file, int value, const float* pos, RCB_OBJ** out) {
    out[0] = out[1] = nullptr;
    RCB_HEAD* h = RcbUsable(file);
    int found = 0;
    if (h != nullptr)
        RcbVisitQuads(h, RCB_MOT, value, 0, [&](RCB_OBJ& obj, float* const v[4]) {
            if (Holds(v, pos)) out[found++] = &obj;
            // Stopping at two keeps the index inside out.
            return found == 2;
        });
    return found == 0 ? -1 : found;
}

// The first "kai_" object whose parameter 0 is mhNo decides: for mhNo 30, "kai_30_2" gives 11 + 2
// = 13.
int RcbGetFloor(void* file, int mhNo) {
    RCB_HEAD* h = RcbUsable(file);
    int floor = kFloorBase;
    if (h != nullptr)
        RcbVisitObjs(h, RCB_KAI, mhNo, 0, [&](RCB_GROUP&, RCB_OBJ& obj) {
            floor = kFloorBase + Unsigned(obj.prm[1]);
            return true;
        });
    return floor;
}

// Inside a quad of "change_30_31", number 30 becomes 31 and floor receives the floor of 31.
// Outside every matching quad, or with an unusable file, mhNo comes back and floor is not written,
// so callers must set it beforehand.
int RcbUpdateMhNo(void* file, int mhNo, const float* pos, int16_t* floor) {
    RCB_HEAD* h = RcbUsable(file);
    int next = mhNo;
    if (h == nullptr ||
        !RcbVisitQuads(h, RCB_CHANGE, mhNo, 0, [&](RCB_OBJ& obj, float* const v[4]) {
            const bool in = Holds(v, pos);
            if (in) next = Unsigned(obj.prm[1]);
            return in;
        }))
        return mhNo;
    if (floor != nullptr) *floor = static_cast<int16_t>(RcbGetFloor(file, next));
    return next;
}

// Returns the object of the first matching quad that holds the point; unlike RcbGetSeObj it weighs
// no priority.
RCB_OBJ* RcbFindObj(void* file, const float* pos, int kind, int value, int prmIdx) {
    RCB_HEAD* h = RcbUsable(file);
    RCB_OBJ* found = nullptr;
    if (h != nullptr)
        RcbVisitQuads(h, kind, value, prmIdx, [&](RCB_OBJ& obj, float* const v[4]) {
            if (Holds(v, pos)) found = &obj;
            return found != nullptr;
        });
    return found;
}

int RcbGetFloorMhNoList(void* file, int value, int* list, int capacity) {
    RCB_HEAD* h = RcbUsable(file);
    int count = 0;
    if (h != nullptr && list != nullptr)
        RcbVisitObjs(h, RCB_KAI, value, 1, [&](RCB_GROUP&, RCB_OBJ& obj) {
            // The result is ignored: once the list is full the walk runs on but stores nothing
            // more.
            AddDistinct(list, &count, capacity, obj.prm[0]);
            return false;
        });
    return count;
}

// Tells a file of another type (-1) from a collision file that is not accepted (-2). A nonzero
// result from func ends the walk early, yet the return is still 0.
int RcbForEachObj(void* file, int kind, int value, int prmIdx, RCB_OBJ_FUNC func, void* user) {
    if (!RcbIsRcb(file)) return -1;
    RCB_HEAD* h = RcbUsable(file);
    if (h == nullptr) return -2;
    if (func != nullptr)
        RcbVisitObjs(h, kind, value, prmIdx,
                     [&](RCB_GROUP& group, RCB_OBJ& obj) { return func(&group, &obj, user) != 0; });
    return 0;
}

// Returns 0 even for an unusable file, so a caller that needs to know must use RcbForEachObj or
// note its own calls.
int RcbForEachQuad(void* file, int kind, int value, int prmIdx, RCB_QUAD_FUNC func, void* user) {
    RCB_HEAD* h = RcbUsable(file);
    if (h != nullptr && func != nullptr)
        RcbVisitQuads(h, kind, value, prmIdx, [&](RCB_OBJ& obj, float* const v[4]) { return func(&obj, v, user) != 0; });
    return 0;
}
