// The stance camera's orbit, wall pull-in, tilt and look point.
#include "game/map/cam_stance.h"

#include <cmath>
#include <cstring>

#include "game/common/utility.h"
#include "game/effect/effect.h"
#include "game/player/player.h"
#include "game/player/unit_ctl.h"
#include "game/graph3d/gra3d.h"
#include "game/map/MapLBuff.h"
#include "game/map/RegDat.h"
#include "game/map/map_camera_approach.h"
#include "game/map/map_hit.h"
#include "game/system/pad_wrk.h"
#include "game/player/plyr_mdl.h"

// Orbits the camera around a base point at the player's joint 15 and aims it by yaw and pitch.
// CamStanceInit sets the place on the circle and the pitch when the stance begins; CamStanceMain
// then reads the pad each frame, finds the point on the circle, pulls it in to the nearest wall,
// and sets and applies the camera. The state lives in cam_stance, and the last look point stays
// readable in cam_stance_tgt.
CAM_STANCE cam_stance = {-24.0f, 13.0f, 0.005f, 0.0f, -0.42f, 0.01f, 700000.0f, 7.0f, 12, {0.0f, 0.0f, 0.0f, 1.0f}};
float cam_stance_tgt[4];

namespace {

constexpr float kTwoPi = 6.28318531f;
constexpr float kPitchMin = -0.58f;
constexpr float kStartPitch = -0.29f;
constexpr float kFov = 0.8f;
constexpr float kLookDist = 20.0f;
constexpr int kLineBlocker = 24;

float StanceDistXZ(const float* a, const float* b) { return GetLength2D(a[0] - b[0], a[2] - b[2]); }

// The wall crossing nearest to the base along the segment base-want.
struct WallHit {
    float best[4];
    const float* base;
    const float* want;
    float dist;
    int found;
};

int TestQuad(float* quad, void* arg) {
    auto* hit = static_cast<WallHit*>(arg);
    const float (*q)[4] = reinterpret_cast<const float (*)[4]>(quad);
    if (!HcBaseIsNearSegRect(q, hit->base, hit->want)) return 0;
    // Tests the quad's four sides in x-z, the last one closing from corner 3 back to corner 0.
    for (int i = 0; i < 4; ++i) {
        float cross[4];
        if (!CamSegCrossXZ(cross, hit->base, hit->want, q[i], q[(i + 1) % 4])) continue;
        const float d = StanceDistXZ(cross, hit->base);
        if (!hit->found || d <= hit->dist) {
            std::memcpy(hit->best, cross, sizeof hit->best);
            hit->dist = d;
            hit->found = 1;
        }
    }
    return 0;
}

void PullIn(float* point, const PLYR_WRK* pl) {
    // Without a buffer at the base no walls are tested and the point stays on the circle.
    if (RegDatGetBuffIDG(pl->floor, cam_stance.base) == -1) return;
    WallHit hit = {};
    hit.base = cam_stance.base;
    hit.want = point;
    const int* slots = RegDatGetHitList();
    const int count = RegDatGetHitNum();
    for (int s = 0; s < count; ++s) {
        REG_DAT_VEC* vec = RegDatGetVecPtr(slots[s], kLineBlocker);
        for (int n = RegDatGetVecNum(slots[s], kLineBlocker); n > 0 && vec != nullptr; --n, vec = RegDatNextVec(vec))
            TestQuad(&vec->v[0][0], &hit);
    }
    for (int buffer = 0; buffer < 2; ++buffer) MapLBuffForEachQuad(buffer, -1, TestQuad, &hit);
    if (hit.found) std::memcpy(point, hit.best, 4 * sizeof(float));
}

}  // namespace

void CamStanceInit(float facing) {
    cam_stance.pitch = kStartPitch;
    float degrees = facing * 180.0f / 3.14159265f;
    if (degrees < 0.0f) degrees += 360.0f;
    // Puts the camera opposite the facing: 0 degrees gives 0.75 of a turn, the -z side, behind a
    // player facing +z; 90 degrees gives 0.5, the -x side. A result below 0 is wrapped by
    // CamStanceMain.
    cam_stance.turn = 0.75f - degrees / 360.0f;
    PlyrGetJointPos(15, cam_stance.base, nullptr);
}

void CamStanceMain() {
    const PLYR_WRK* pl = PlyrGetCurWrk();
    if (pl == nullptr) return;
    CAM_STANCE& c = cam_stance;
    pad_wrk[0].stick_as_dpad = 1;
    if (pl->stance_time > 0.0f) PlyrGetJointPos(15, c.base, nullptr);
    if (CheckPadNowPlaySe(PAD_RIGHT, -1, 0)) c.turn += c.turn_step;
    if (CheckPadNowPlaySe(PAD_LEFT, -1, 0)) c.turn -= c.turn_step;
    // Wraps in both directions: -0.005 becomes 0.995 and 1.003 becomes 0.003.
    c.turn -= std::floor(c.turn);
    float point[4];
    CamCirclePos(point, c.base, c.radius, c.turn);
    PullIn(point, pl);
    // Set after PullIn, which overwrites the whole point, height included, when it finds a wall.
    point[1] = pl->pos[1] + c.height;
    point[3] = 1.0f;
    const float d = StanceDistXZ(c.base, point);
    // A wall that pulls the camera from 13 to 5 changes the distance by 8, above the limit of 7,
    // so the jump is faded; a pull to 7 is not.
    if (std::fabs(c.last_dist - d) >= c.fade_dist) ApproachCameraCrossFadeSW(1);
    SetEffects(6, 1, c.fade_frames);
    c.last_dist = d;
    float rot[4] = {0, 0, 0, 0};
    GetTrgtRot(point, c.base, rot, 2);
    if (CheckPadNowPlaySe(PAD_UP, -1, 0)) c.pitch += c.pitch_step;
    if (CheckPadNowPlaySe(PAD_DOWN, -1, 0)) c.pitch -= c.pitch_step;
    c.pitch = std::fmax(kPitchMin, std::fmin(0.0f, c.pitch));
    const float ahead[4] = {0.0f, 0.0f, kLookDist, 1.0f};
    float look[4];
    // Tilts first, then turns to the base's yaw; the other order would tilt about a world axis
    // rather than the camera's own.
    RotVectorX(c.pitch, look, ahead);
    RotVectorY(rot[1], look, look);
    for (int k = 0; k < 3; ++k) cam_stance_tgt[k] = point[k] + look[k];
    cam_stance_tgt[3] = 1.0f;
    gra3dcamSetPosition(point);
    gra3dcamSetTarget(cam_stance_tgt, 1);
    gra3dcamSetRoll(0.0f);
    gra3dcamSetFov(kFov);
    gra3dApplyCamera(nullptr, 1, 1);
}

float* CamStanceGetTarget() { return cam_stance_tgt; }

void CamStanceSetBase(const float* p) { std::memcpy(cam_stance.base, p, sizeof cam_stance.base); }

void CamCirclePos(float* out, const float* centre, float radius, float part) {
    out[0] = centre[0] + std::cos(kTwoPi * part) * radius;
    out[1] = centre[1];
    out[2] = centre[2] + std::sin(kTwoPi * part) * radius;
    out[3] = 1.0f;
}
