// Rail cameras: the rail's start on the circle around the player and its
// frame, sliding along the rail and turning by bisection only as far as the
// screen margin asks.
#include "game/map/cam_rail.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>

#include "game/effect/effect_geom.h"
#include "game/file/pack.h"
#include "game/player/player.h"
#include "game/graph3d/gra3d.h"
#include "game/graph3d/game_model.h"
#include "game/player/cat_ctrl.h"
#include "game/player/n_plyr_camera.h"
#include "game/player/player.h"
#include "game/player/player_anime.h"
#include "game/player/unit_ctl.h"
#include "game/player/photo.h"
#include "ps2/libvu0.h"
#include "vantor/vantor_log.h"

// Slides a camera along a polyline so that it stays a set distance from the player. CamRailSetData
// names the record buffer, CamRailStart picks a rail from it, copies its points and chooses a
// starting place, and CamRailMain then runs once a frame. Each frame crosses a circle around the
// player with the rail, moves to the crossing nearest the camera, and turns the view only if the
// look point has left the margin. All steps share cam_rail, whose first field tells whether a rail
// is in force; without one CamRailMain only resets the cut flag.
CAM_RAIL_WRK cam_rail;

namespace {

constexpr float kPi = 3.14159265f;
constexpr float kDefaultFov = 0.89f;
constexpr float kCutDistance = 50.0f;
constexpr float kStartBounds = 1.0f;
constexpr float kFrameBounds = 0.5f;
constexpr float kSightMove = 10.0f;
constexpr float kExtStep = 0.3f;
constexpr float kStartExt = 4.0f;
constexpr float kStartMargin = 180.0f;
constexpr float kTurnSlack = 10.0f;

// Borrowed, not owned: the owner must call CamRailSetData with null before it frees the buffer, as
// CamRailDataFree does.
const void* s_file = nullptr;
uint32_t s_size = 0;

// Copies record i (the file's records need not be aligned); false when
// there is none.
bool Record(int i, CAM_RAIL_DAT& out) {
    if (s_file == nullptr || EcbGetSize(s_file, s_size) < kCamRailRecordSize) return false;
    const void* at = EcbGetData(s_file, i, s_size);
    if (at == nullptr) return false;
    std::memcpy(&out, at, sizeof out);
    return true;
}

// The records that lie whole inside the file: a header may claim more.
int RecordCount() {
    if (s_file == nullptr) return 0;
    const int record = EcbGetSize(s_file, s_size);
    const int count = EcbGetNum(s_file, s_size);
    const auto* first = static_cast<const uint8_t*>(EcbGetData(s_file, 0, s_size));
    if (record < kCamRailRecordSize || count <= 0 || first == nullptr) return 0;
    // Bytes from the first record to the end of the file: a 1000-byte file with records from
    // offset 16 has 984, room for 17 records of 56 bytes whatever the header claims.
    const size_t room = s_size - static_cast<size_t>(first - static_cast<const uint8_t*>(s_file));
    return static_cast<int>(std::min<size_t>(static_cast<size_t>(count), room / static_cast<size_t>(record)));
}

// The rail's record of point i.
bool PointRecord(int i, CAM_RAIL_DAT& out) { return Record(cam_rail.first + i, out); }

float Dist3(const float* a, const float* b) {
    const float x = a[0] - b[0], y = a[1] - b[1], z = a[2] - b[2];
    return std::sqrt(x * x + y * y + z * z);
}

float DistXZ(const float* a, const float* b) {
    const float x = a[0] - b[0], z = a[2] - b[2];
    return std::sqrt(x * x + z * z);
}

void Copy4(float* out, const float* v) { std::memcpy(out, v, 4 * sizeof(float)); }

bool InBounds(const float* p, const float* a, const float* b, float grow) {
    const float x0 = std::fmin(a[0], b[0]) - grow, x1 = std::fmax(a[0], b[0]) + grow;
    const float z0 = std::fmin(a[2], b[2]) - grow, z1 = std::fmax(a[2], b[2]) + grow;
    return p[0] >= x0 && p[0] <= x1 && p[2] >= z0 && p[2] <= z1;
}

// The nearest of the first n - 1 points to p; the earlier on a tie.
int NearestPoint(const float* p) {
    // The last point starts no segment, so it is left out. Point 0 is read unconditionally;
    // callers make sure the rail has at least two points.
    int best = 0;
    float bestDist = Dist3(cam_rail.pnt[0], p);
    for (int i = 1; i < cam_rail.num - 1; ++i) {
        const float d = Dist3(cam_rail.pnt[i], p);
        if (d < bestDist) {
            bestDist = d;
            best = i;
        }
    }
    return best;
}

// Calls fn(point, segment) for every crossing of the circle around the
// player with a segment, within the segment's bounds widened by `grow`, with
// its height on the segment.
template <typename Fn>
void ForEachCrossing(const float* centre, float r, float grow, Fn fn) {
    for (int j = 0; j + 1 < cam_rail.num; ++j) {
        const float* a = cam_rail.pnt[j];
        const float* b = cam_rail.pnt[j + 1];
        float c[2][4] = {{0, 0, 0, 1}, {0, 0, 0, 1}};
        const int n = CamCircleCrossLine(r, c[0], c[1], a, b, centre);
        for (int k = 0; k < n; ++k) {
            // The crossing is computed for the endless line, so points beyond the segment are
            // dropped here. The widening keeps hits at the joints despite rounding, which means
            // two adjoining segments can both report one.
            if (!InBounds(c[k], a, b, grow)) continue;
            CamRailSegHeight(c[k], a, b);
            fn(c[k], j);
        }
    }
}

// The two crossings of one side nearest to the player.
struct Side {
    int count = 0;
    float p[2][4];
    int seg[2];
    float d[2];
    void Offer(const float* point, int segment, float dist) {
        int slot = count;
        if (count == 2) {
            // When full, the farther entry gives way: holding 5 and 9, an offer of 7 replaces the
            // 9 and an offer of 10 is dropped.
            slot = d[0] >= d[1] ? 0 : 1;
            if (dist >= d[slot]) return;
        } else {
            ++count;
        }
        Copy4(p[slot], point);
        seg[slot] = segment;
        d[slot] = dist;
    }
    int Nearer() const { return count == 2 && d[1] < d[0] ? 1 : 0; }
};

void StartPlace(const PLYR_WRK* pl) {
    const int f = NearestPoint(pl->pos);
    CAM_RAIL_DAT fr;
    if (!PointRecord(f, fr)) return;
    Side sides[2];  // back, front
    ForEachCrossing(pl->pos, fr.radius, kStartBounds, [&](const float* p, int seg) {
        const int back = OutSightChk(p, pl->pos, pl->rot[1], kPi, 0.0f) != 0 ? 0 : 1;
        sides[back].Offer(p, seg, DistXZ(p, pl->pos));
    });
    // A crossing behind the player wins even if one in front is nearer; the front is used only
    // when the back has none.
    const Side* side = sides[0].count > 0 ? &sides[0] : (sides[1].count > 0 ? &sides[1] : nullptr);
    if (side == nullptr) {
        cam_rail.fov = kDefaultFov;
        return;
    }
    const int k = side->Nearer();
    Copy4(cam_rail.pos, side->p[k]);
    cam_rail.pos[3] = 1.0f;
    CAM_RAIL_DAT sr;
    // The field of view comes from the segment the camera starts on; CamRailMain does not change
    // it as the camera slides to other segments.
    if (PointRecord(side->seg[k], sr)) cam_rail.fov = sr.fov;
}

// Copies the points of the rail starting at record `first`; more than the
// rail can hold are dropped.
void CopyPoints(int first) {
    const int count = RecordCount();
    for (int i = first; i < count; ++i) {
        CAM_RAIL_DAT r;
        // The end record only closes the rail and adds no point: kinds 0, 1, 1, 2 give three
        // points. Point i thus matches record first + i, which PointRecord relies on.
        if (!Record(i, r) || r.kind == 2) break;
        if (cam_rail.num == kCamRailMaxPoints) {
            Vantor_LogPrintf("CamRailStart: rail at record %d has more than %d points; the rest are dropped\n", first,
                             kCamRailMaxPoints);
            break;
        }
        float* p = cam_rail.pnt[cam_rail.num++];
        std::memcpy(p, r.pnt, 3 * sizeof(float));
        p[3] = 1.0f;
    }
}

bool InFront(const PLYR_WRK* pl, const float* p) {
    const float dx = p[0] - pl->pos[0], dz = p[2] - pl->pos[2];
    // The dot product of the offset with the facing direction in x-z; a point exactly abreast
    // counts as in front.
    return dx * std::sin(pl->rot[1]) + dz * std::cos(pl->rot[1]) >= 0.0f;
}

// Changes the extra distance only once a change of side has lasted. States 0 and 2 are settled,
// camera behind and in front; 1 and 3 wait until the player has gone kSightMove from where the
// change was seen, and fall back if the side flips again first. The wanted distance is written
// only in the settled states, so a brief crossing does not make the camera pump in and out.
void SightStep(const PLYR_WRK* pl, const CAM_RAIL_DAT& r) {
    const bool front = InFront(pl, cam_rail.pos);
    const bool moved = Dist3(pl->pos, cam_rail.sight_pos) >= kSightMove;
    switch (cam_rail.sight) {
        case 0:
            if (front) {
                Copy4(cam_rail.sight_pos, pl->pos);
                cam_rail.sight = 1;
            }
            cam_rail.ext_want = r.ext_back;
            break;
        case 1:
            if (!front) cam_rail.sight = 0;
            else if (moved) cam_rail.sight = 2;
            break;
        case 2:
            if (!front) {
                Copy4(cam_rail.sight_pos, pl->pos);
                cam_rail.sight = 3;
            }
            cam_rail.ext_want = r.ext_front;
            break;
        default:
            if (front) cam_rail.sight = 2;
            else if (moved) cam_rail.sight = 0;
            break;
    }
}

float CentreDistance(const float* t) {
    float x = 0.0f, y = 0.0f;
    WorldToScreenPos(t, &x, &y);
    return std::sqrt((x - 320.0f) * (x - 320.0f) + (y - 224.0f) * (y - 224.0f));
}

void ApplyLook(const float* look) {
    // The look vector is a direction from the camera, so the view keeps its heading while the
    // camera slides.
    const float tgt[4] = {cam_rail.pos[0] + look[0], cam_rail.pos[1] + look[1], cam_rail.pos[2] + look[2], 1.0f};
    gra3dcamSetPosition(cam_rail.pos);
    gra3dcamSetTarget(tgt, 1);
    gra3dcamSetFov(cam_rail.fov);
    gra3dApplyCamera(nullptr, 1, 1);
}

void UnitTo(float* out, const float* from, const float* to) {
    float d[4] = {to[0] - from[0], to[1] - from[1], to[2] - from[2], 0.0f};
    const float len = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
    // Equal points give a zero vector instead of a division by zero.
    for (int k = 0; k < 3; ++k) out[k] = len > 0.0f ? d[k] / len : 0.0f;
    out[3] = 0.0f;
}

// Turns the look vector by the smallest bisected part of the way to t that
// brings t inside the margin.
void TurnToward(const float* t, float margin) {
    float old[4], goal[4];
    Copy4(old, cam_rail.look);
    UnitTo(goal, cam_rail.pos, t);
    float step = 0.5f, base = 0.0f;
    // A look inside the margin halves the step; one outside moves the base up and keeps the step.
    // If 0.3 of the way is needed, 0.5 passes, 0.25 fails, 0.5 and 0.375 pass, and so on down to
    // just above 0.3. The step shrinks only after a pass, so the loop ends on a look that passed,
    // and that one stays in cam_rail.look.
    while (step > 0.001f) {
        const float f = base + step;
        for (int k = 0; k < 4; ++k) cam_rail.look[k] = old[k] + (goal[k] - old[k]) * f;
        // The camera must be applied before each test, because CamScreenPos projects through its
        // current matrix.
        ApplyLook(cam_rail.look);
        float x = 0.0f, y = 0.0f;
        CamScreenPos(t, &x, &y);
        const float d = std::sqrt((x - 320.0f) * (x - 320.0f) + (y - 224.0f) * (y - 224.0f));
        if (d <= margin) step *= 0.5f;
        else base = f;
    }
}

void Aim(const PLYR_WRK* pl, const CAM_RAIL_DAT& r) {
    const float diff = cam_rail.ext_want - cam_rail.ext_now;
    // Eases by at most kExtStep a frame: from 4.0 to 0 takes 14 frames. The new value widens or
    // narrows the circle from the next frame on.
    cam_rail.ext_now += std::fmax(-kExtStep, std::fmin(kExtStep, diff));
    const float t[4] = {pl->pos[0] + r.look_ofs[0], pl->pos[1] + r.look_ofs[1], pl->pos[2] + r.look_ofs[2], 1.0f};
    cam_rail.margin_tgt = r.margin;
    // A wider margin holds at once, a narrower one closes in by a pixel a frame: 180 to 150 takes
    // 30 frames.
    if (cam_rail.margin_tgt > cam_rail.margin_now) cam_rail.margin_now = cam_rail.margin_tgt;
    else cam_rail.margin_now = std::fmax(cam_rail.margin_tgt, cam_rail.margin_now - 1.0f);
    const float dist = CentreDistance(t);
    // Turning begins beyond the margin but ends only 10 pixels inside it, at 170 for a margin of
    // 180, so it does not start and stop on the edge.
    const float margin = cam_rail.margin_now - (cam_rail.track > 0 ? kTurnSlack : 0.0f);
    if (cam_rail.track < 0) {
        UnitTo(cam_rail.look, cam_rail.pos, t);
        cam_rail.track = 0;
    } else if (dist > margin) {
        ++cam_rail.track;
        TurnToward(t, cam_rail.margin_now);
    } else {
        cam_rail.track = 0;
    }
    gra3dcamSetRoll(0.0f);
    ApplyLook(cam_rail.look);
}

void NoteCut() {
    if (cam_rail.track < 0) cam_rail.cut = 1;
}

}  // namespace

void CamRailSetData(const void* file, uint32_t size) {
    s_file = file;
    s_size = file != nullptr ? size : 0;
    CamRailWrkClear();
}

void CamRailWrkClear() {
    std::memset(&cam_rail, 0, sizeof cam_rail);
    // Zero would be a valid record index, so "no rail" has to be written after the memset.
    cam_rail.first = -1;
}

void CamRailStart(int room, int type) {
    const int count = RecordCount();
    int found = -1;
    for (int i = 0; i < count && found < 0; ++i) {
        CAM_RAIL_DAT r;
        if (Record(i, r) && r.kind == 0 && r.room == room && r.type == static_cast<uint8_t>(type)) found = i;
    }
    if (found < 0) {
        if (cam_rail.first >= 0) CamRailWrkClear();
        return;
    }
    // The rail in force keeps its state, so asking for it again does not restart it; CamRailOff
    // clears first to force a restart.
    if (found == cam_rail.first) return;
    CamRailWrkClear();
    cam_rail.first = found;
    CAM_RAIL_DAT start;
    Record(found, start);
    cam_rail.fov = start.fov;
    CopyPoints(found);
    const PLYR_WRK* pl = PlyrGetCurWrk();
    // A single point makes no segment to slide on; CamRailMain then returns before it touches the
    // camera.
    if (cam_rail.num < 2) cam_rail.fov = kDefaultFov;
    else if (pl != nullptr) StartPlace(pl);
    cam_rail.sight = 0;
    cam_rail.hold = 0;
    cam_rail.ext_want = 0.0f;
    cam_rail.ext_now = kStartExt;
    cam_rail.cut = 0;
    cam_rail.margin_tgt = kStartMargin;
    cam_rail.margin_now = kStartMargin;
    // Makes the first CamRailMain that reaches Aim look straight at the player and report a cut.
    cam_rail.track = -1;
}

void CamRailMain() {
    cam_rail.cut = 0;
    const PLYR_WRK* pl = PlyrGetCurWrk();
    if (pl == nullptr || cam_rail.first < 0) return;
    int rec = 0;
    bool sight = true;
    if (!cam_rail.hold) {
        if (cam_rail.num < 2) return;
        const int f = NearestPoint(pl->pos);
        CAM_RAIL_DAT fr;
        if (!PointRecord(f, fr)) return;
        float best[4];
        int bestSeg = -1;
        float bestDist = 0.0f;
        // Nearness is measured from the camera's last place, not from the player, so the camera
        // goes on along its stretch of rail instead of hopping between crossings.
        ForEachCrossing(pl->pos, fr.radius + cam_rail.ext_now, kFrameBounds, [&](const float* p, int seg) {
            const float d = Dist3(p, cam_rail.pos);
            if (bestSeg < 0 || d < bestDist) {
                Copy4(best, p);
                bestSeg = seg;
                bestDist = d;
            }
        });
        if (bestSeg < 0) return;
        CAM_RAIL_DAT sr;
        if (!PointRecord(bestSeg, sr)) return;
        if (sr.fixed) {
            // A fixed segment parks the camera on its starting point, or on point 1 when it is the
            // rail's first segment.
            Copy4(cam_rail.pos, cam_rail.pnt[bestSeg == 0 ? 1 : bestSeg]);
            cam_rail.hold = 1;
            cam_rail.hold_r = sr.radius;
            cam_rail.hold_rec = f;
            sight = false;
        } else {
            // Too far to pass for sliding: the view is aimed afresh and the frame counts as a cut.
            if (bestDist >= kCutDistance) cam_rail.track = -1;
            Copy4(cam_rail.pos, best);
        }
        cam_rail.pos[3] = 1.0f;
        rec = f;
    } else {
        rec = cam_rail.hold_rec;
        // Held until the player leaves the circle around the camera. On the frame of release the
        // camera still stands here; the search along the rail resumes on the next.
        if (DistXZ(pl->pos, cam_rail.pos) > cam_rail.hold_r + cam_rail.ext_now) cam_rail.hold = 0;
        else sight = false;
    }
    // Must come before Aim, which sets track back to 0 or above.
    NoteCut();
    CAM_RAIL_DAT r;
    if (!PointRecord(rec, r)) return;
    if (sight) SightStep(pl, r);
    Aim(pl, r);
}

void CamRailOff() { cam_rail.first = -1; }

int CamRailGetCutFlg() { return cam_rail.cut; }

int CamCircleCrossLine(float r, float* out1, float* out2, const float* a, const float* b, const float* c) {
    const float dz = b[2] - a[2];
    const float dx = a[0] - b[0];
    // The line is dz * x + dx * z + k = 0 with x and z taken from the centre. For r = 5 around the
    // origin and a line at z = 3 from x = 0 to 10, dx = -10 and k = 30, giving x = 4 and -4.
    const float k = c[2] * dx + c[0] * dz + (a[2] * b[0] - b[2] * a[0]);
    const float h = dz * dz + dx * dx;
    if (h == 0.0f) return 0;
    const float discX = (k * dz) * (k * dz) - (k * k - dx * dx * r * r) * h;
    const float discZ = (k * dx) * (k * dx) - (k * k - r * r * dz * dz) * h;
    // Slightly negative values are taken as rounding on a line that just touches the circle; the
    // square roots below therefore use the absolute value.
    if (discX < -100000.0f || discZ < -100000.0f) return 0;
    float x1, z1, x2, z2;
    // Solves for the axis along which the line runs further, so the division is by the larger of
    // dx and dz.
    if (dx * dx >= dz * dz) {
        const float s = std::sqrt(std::fabs(discX));
        x1 = (s - k * dz) / h;
        z1 = -(x1 * dz + k) / dx;
        x2 = (-k * dz - s) / h;
        z2 = -(x2 * dz + k) / dx;
    } else {
        const float s = std::sqrt(std::fabs(discZ));
        z1 = (s - k * dx) / h;
        x1 = -(z1 * dx + k) / dz;
        z2 = (-k * dx - s) / h;
        x2 = -(z2 * dx + k) / dz;
    }
    out1[0] = x1 + c[0];
    out1[1] = 0.0f;
    out1[2] = z1 + c[2];
    out2[0] = x2 + c[0];
    out2[1] = 0.0f;
    out2[2] = z2 + c[2];
    return discX == 0.0f && discZ == 0.0f ? 1 : 2;
}

void CamRailSegHeight(float* p, const float* a, const float* b) {
    const float len = DistXZ(b, a);
    // Without x-z length there is no share to take. ForEachCrossing does not get here with such a
    // segment, since CamCircleCrossLine finds no crossing for it.
    if (len == 0.0f) {
        p[1] = a[1] + (b[1] - a[1] < 0.0f ? -FLT_MAX : FLT_MAX);
        return;
    }
    p[1] = a[1] + (b[1] - a[1]) * DistXZ(p, a) / len;
}

void CamScreenPos(const float* p, float* x, float* y) {
    GRA3DCAMERA* cam = gra3dGetCamera();
    // Without a camera the point counts as centred, which is inside any margin of 0 or more.
    if (cam == nullptr) {
        *x = 320.0f;
        *y = 224.0f;
        return;
    }
    float v[4];
    const float in[4] = {p[0], p[1], p[2], 1.0f};
    sceVu0ApplyMatrix(v, cam->worldScreen, in);
    const float w = v[3] != 0.0f ? v[3] : 1.0f;
    *x = v[0] / w - cam->centerX + 320.0f;
    *y = v[1] / w - cam->centerY + 224.0f;
}
