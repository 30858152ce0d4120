// Special camera zones: four corner cameras blended by the player's place in
// the zone's rectangle, along its sides (parallel) or its diagonals.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "game/graph3d/gra3d.h"
#include "game/map/RegDat.h"
#include "game/map/map_camera.h"

namespace {

// Blends four corner cameras into one shot by where the player stands in the zone's rectangle. A
// weight function turns her x and z into four corner weights, and MapCamSpCameraApply sums the
// section's corner records, laid out as this struct, with those weights and sets the camera. The
// two weightings have different totals, which the scale passed along evens out.
struct SpEntry {
    int32_t index;
    float pos[3];
    float tgt[3];
    float fov;
    float roll;
};
static_assert(sizeof(SpEntry) == 36);
// 12 + 4 * 36 = 156, which is kMapCamSpSectionSize. MapCamSpCameraApply copies the records without
// a size check, so callers must pass a section at least that long.
constexpr size_t kEntriesAt = 12;

// The shares of a and b in the player's x, z projected on the line a-b:
// (L - e) / L and e / L with e the distance from a; 1 and 0 when a = b.
void LineShares(float* toA, float* toB, const float* a, const float* b, const float* pl) {
    const float lx = b[0] - a[0], lz = b[2] - a[2];
    const float l2 = lx * lx + lz * lz;
    if (l2 == 0.0f) {
        *toA = 1.0f;
        *toB = 0.0f;
        return;
    }
    const float l = std::sqrt(l2);
    // A player 50 along a side of 200 has t = 0.25 and shares 0.75 and 0.25. Past b the first
    // share turns negative: t = 1.25 gives -0.25.
    const float t = ((pl[0] - a[0]) * lx + (pl[2] - a[2]) * lz) / l2;
    const float e = std::fabs(t) * l;
    *toA = (l - e) / l;
    *toB = e / l;
}

}  // namespace

void MapCamSpWeightsParallel(float* w, const REG_DAT_VEC* rect, const float* pl) {
    float u0, u1, w0, w1;
    LineShares(&u0, &u1, rect->v[0], rect->v[1], pl);
    LineShares(&w0, &w1, rect->v[1], rect->v[2], pl);
    // With u1 = 0.25 and w1 = 0.5 the weights are 0.375, 0.125, 0.125 and 0.375, a total of 1.
    w[0] = u0 * w0;
    w[1] = u1 * w0;
    w[2] = u1 * w1;
    w[3] = u0 * w1;
}

void MapCamSpWeightsDiagonal(float* w, const REG_DAT_VEC* rect, const float* pl) {
    LineShares(&w[0], &w[2], rect->v[0], rect->v[2], pl);
    LineShares(&w[1], &w[3], rect->v[1], rect->v[3], pl);
    // Each opposite pair still sums to 1 after the clamp, so the four total 2, hence the scale of
    // 0.5.
    for (int k = 0; k < 4; ++k) w[k] = std::clamp(w[k], 0.0f, 1.0f);
}

void MapCamSpCameraParallel(const REG_DAT_ST* section, const REG_DAT_VEC* rect, const float* pl, int follow) {
    float w[4];
    MapCamSpWeightsParallel(w, rect, pl);
    MapCamSpCameraApply(section, w, 1.0f, pl, follow);
}

void MapCamSpCameraDiagonal(const REG_DAT_ST* section, const REG_DAT_VEC* rect, const float* pl, int follow) {
    float w[4];
    MapCamSpWeightsDiagonal(w, rect, pl);
    MapCamSpCameraApply(section, w, 0.5f, pl, follow);
}

void MapCamSpCameraApply(const REG_DAT_ST* section, const float* weights, float scale, const float* pl, int follow) {
    SpEntry e[4];
    std::memcpy(e, reinterpret_cast<const uint8_t*>(section) + kEntriesAt, sizeof e);
    float pos[3] = {}, tgt[3] = {}, fov = 0.0f, roll = 0.0f;
    for (int k = 0; k < 4; ++k) {
        // An entry can borrow another's record: entry 2 with index 0 gives record 0 the weight of
        // corner 2. An index outside 0 to 3 falls back to the entry itself.
        const SpEntry& src = e[e[k].index >= 0 && e[k].index <= 3 ? e[k].index : k];
        for (int i = 0; i < 3; ++i) {
            pos[i] += weights[k] * src.pos[i];
            tgt[i] += weights[k] * src.tgt[i];
        }
        fov += weights[k] * src.fov;
        roll += weights[k] * src.roll;
    }
    float room[4], outPos[4], outTgt[4];
    MapCamGetRoomOffset(room);
    // Only the target's base changes; the position is offset from the room either way.
    const float* base = follow ? pl : room;
    for (int i = 0; i < 3; ++i) {
        outPos[i] = room[i] + scale * pos[i];
        outTgt[i] = base[i] + scale * tgt[i];
    }
    outPos[3] = outTgt[3] = 1.0f;
    gra3dcamSetPosition(outPos);
    gra3dcamSetTarget(outTgt, 1);
    gra3dcamSetRoll(scale * roll);
    gra3dcamSetFov(scale * fov);
    gra3dApplyCamera(nullptr, 0, 1);
}
